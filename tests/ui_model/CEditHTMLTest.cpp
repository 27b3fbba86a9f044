/*
 * Checks two models behind the HTML editing window without opening one. CEditHTML::Edit hands a
 * caption and a text to a callback in the window's place and turns the returned outcome into a
 * bool, a result and a text. CBrowserModel sets the buttons from its mode and settles what OK,
 * Cancel and the close box do, calling back for the page text and the user's answer. Both keep
 * result and text in the object, so each table case starts with a new one.
 */
#include "ui/model/CEditHTML.h"
#include "ui/model/CBrowserModel.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(EditHtml, TheFieldTakesTheTextOnlyWhenConfirmed) {
    struct Case {
        int windowResult;
        bool confirmed;
        std::string text;
    };
    const Case cases[] = {
        {CEditHTML::ResultConfirmed, true, "a < b & c"},
        {CEditHTML::ResultConfirmed, true, "<p><%=Page.Title%></p>"},
        {CEditHTML::ResultConfirmed, true, ""},
        {CEditHTML::ResultCancelled, false, ""},
        {CEditHTML::ResultNothing, false, ""},
    };
    for (const Case& c : cases) {
        CEditHTML edit;
        std::string shownCaption, shownText;
        const bool confirmed =
            edit.Edit("Editing \"Text\"", "a < b & c <%=Page.Title%> é",
                      [&](const std::string& caption, const std::string& text) {
                          shownCaption = caption;
                          shownText = text;
                          // Only a confirmed window returns the case's text. The other results
                          // come with "dropped", while the case expects Text() to be empty, so
                          // text sent along with a cancel must be discarded. The literal 1 has to
                          // equal ResultConfirmed, or the confirmed cases would get "dropped" too.
                          return CEditHTML::WindowOutcome{c.windowResult,
                                                          c.windowResult == 1 ? c.text : "dropped"};
                      });
        // The window sees the text exactly as the field holds it.
        EXPECT_EQ(shownCaption, "Editing \"Text\"");
        EXPECT_EQ(shownText, "a < b & c <%=Page.Title%> é");
        EXPECT_EQ(confirmed, c.confirmed);
        EXPECT_EQ(edit.Result(), c.windowResult);
        EXPECT_EQ(edit.Text(), c.text);
    }
}

TEST(EditHtml, AnErrorOfTheWindowReachesTheCallerAndTakesNothing) {
    CEditHTML edit;
    EXPECT_THROW(edit.Edit("c", "t",
                           [](const std::string&, const std::string&) -> CEditHTML::WindowOutcome {
                               throw std::runtime_error("no window");
                           }),
                 std::runtime_error);
    // The callback throws before there is an outcome, so result and text must still be those of an
    // edit that took nothing.
    EXPECT_EQ(edit.Result(), CEditHTML::ResultNothing);
    EXPECT_EQ(edit.Text(), "");
}

TEST(BrowserModel, ModesGiveTheirButtons) {
    CBrowserModel browser;
    EXPECT_EQ(browser.Mode(), CBrowserModel::ModePlain);
    EXPECT_EQ(browser.OKCaption(), "Close");
    EXPECT_FALSE(browser.CancelVisible());
    browser.SetMode(CBrowserModel::ModeHtmlEdit);
    EXPECT_EQ(browser.OKCaption(), "OK");
    EXPECT_TRUE(browser.CancelVisible());
    // Coming from edit mode, this shows that the buttons are worked out again: mode 2 gives a lone
    // Close, as the plain mode does.
    browser.SetMode(2);
    EXPECT_EQ(browser.OKCaption(), "Close");
    EXPECT_FALSE(browser.CancelVisible());
}

TEST(BrowserModel, OKAndCancelWhileEditing) {
    CBrowserModel browser;
    browser.SetMode(CBrowserModel::ModeHtmlEdit);
    browser.Cancel();
    EXPECT_EQ(browser.Result(), CBrowserModel::ResultCancelled);
    EXPECT_EQ(browser.Text(), "");
    // The same object is used after Cancel, so OK has to replace both the cancelled result and the
    // empty text.
    browser.OK([] { return std::string("<b>new</b>"); });
    EXPECT_EQ(browser.Result(), CBrowserModel::ResultConfirmed);
    EXPECT_EQ(browser.Text(), "<b>new</b>");

    // Close on a page that is only shown takes nothing.
    CBrowserModel page;
    page.OK([] { return std::string("page"); });
    EXPECT_EQ(page.Result(), 0);
    EXPECT_EQ(page.Text(), "");
}

TEST(BrowserModel, TheCloseBoxAsksWhileEditing) {
    using Answer = CBrowserModel::CloseAnswer;
    struct Case {
        Answer answer;
        bool closes;
        int result;
        std::string text;
    };
    // Yes acts like OK and No like Cancel, and both close. Answering Cancel keeps the window open,
    // yet the result still reads as cancelled and no text is taken.
    const Case cases[] = {
        {Answer::Yes, true, CBrowserModel::ResultConfirmed, "edited"},
        {Answer::No, true, CBrowserModel::ResultCancelled, ""},
        {Answer::Cancel, false, CBrowserModel::ResultCancelled, ""},
    };
    for (const Case& c : cases) {
        CBrowserModel browser;
        browser.SetMode(CBrowserModel::ModeHtmlEdit);
        int asked = 0;
        const bool closes = browser.Close([] { return std::string("edited"); },
                                          [&] {
                                              ++asked;
                                              return c.answer;
                                          });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(browser.Result(), c.result);
        EXPECT_EQ(browser.Text(), c.text);
    }
    // A page that is only shown closes without a question.
    CBrowserModel page;
    // The question callback throws, so asking at all would fail the test.
    EXPECT_TRUE(page.Close([] { return std::string(); },
                           []() -> Answer { throw std::logic_error("asked"); }));
}
