#include "pages/PageFootnotes.h"
#include "narrative/CQVCitations.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Page scripts on a person page cite into its table again after an exhibit page written
// inside it, however that page ended; a page without a table keeps the one around it.
TEST(PageFootnotes, PagesInsideAPageGiveItsTableBack) {
    CQVCitations person{{}};
    CQVCitations exhibit{{}};
    PageFootnotes footnotes;
    {
        PageFootnotes::Scope page(&footnotes, &person);
        EXPECT_EQ(footnotes.Table(), &person);
        {
            PageFootnotes::Scope inner(&footnotes, &exhibit);
            EXPECT_EQ(footnotes.Table(), &exhibit);
        }
        EXPECT_EQ(footnotes.Table(), &person);
        {
            PageFootnotes::Scope withoutTable(&footnotes, nullptr);
            EXPECT_EQ(footnotes.Table(), &person);
        }
        EXPECT_THROW(
            {
                PageFootnotes::Scope failing(&footnotes, &exhibit);
                throw std::runtime_error("page failed");
            },
            std::runtime_error);
        EXPECT_EQ(footnotes.Table(), &person);
        PageFootnotes::Scope withoutHolder(nullptr, &exhibit);
        EXPECT_EQ(footnotes.Table(), &person);
    }
    EXPECT_EQ(footnotes.Table(), nullptr);
}
