/*
 * Runs the RSS feed dialog's model through load, edit and OK or Cancel, and compares the resulting
 * item XML. One table covers new, changed and untouched items, each with its own edit function;
 * the remaining tests check when OK is allowed and that Cancel writes nothing. Element order is
 * part of every comparison with an expected text.
 */
#include "tests/ui_dialog_model/DialogModelFixture.h"

#include "ui/dialogs/pages/CRssFeedDialogModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class RssFeedDialogModel : public DialogModelFixture<CRssFeedDialogModel> {};

TEST_F(RssFeedDialogModel, OkWritesTheValuesInOrder) {
    const struct {
        const char* Name;
        const char* Item;
        // A plain function pointer, so the lambdas in the table may not capture anything.
        void (*Edit)(CRssFeedDialogModel&);
        const char* Expected; // nullptr: as stored
    } cases[] = {
        {"new item takes the defaults",
         "<item t='RSS Feed' id='ui9'><root-item>0</root-item></item>",
         [](CRssFeedDialogModel& feed) {
             // Title and address have to be set even in the case about defaults, because OK writes
             // nothing while either is missing.
             feed.Frame().Title = "News";
             feed.Frame().Url = "https://example.org/feed";
         },
         "<item t=\"RSS Feed\" id=\"ui9\"><enabled>1</enabled><title>News</title>"
         "<show-title>0</show-title><ps>0</ps><url>https://example.org/feed</url>"
         "<max-entries>5</max-entries><format>Summary</format><user-class/></item>"},
        {"every field changed",
         "<item t='RSS Feed'><title>A</title><url>u</url><keep>x</keep></item>",
         [](CRssFeedDialogModel& feed) {
             // The stored item has no "enabled" element, so switching it off adds none to the
             // expected text.
             feed.Frame().Enabled = false;
             feed.Frame().Title = "Blog";
             feed.Feed().ShowTitle = true;
             feed.Feed().PageSection.SetIndex(2);
             feed.Frame().Url = "https://example.org/rss";
             feed.Feed().MaxEntries = "12";
             feed.Feed().Format = "Full";
             feed.Feed().UserClass = "wide";
         },
         "<item t=\"RSS Feed\"><title>Blog</title><show-title>1</show-title><ps>2</ps>"
         "<url>https://example.org/rss</url><max-entries>12</max-entries><format>Full</format>"
         "<user-class>wide</user-class><keep>x</keep></item>"},
        // Stored values load as they are and go back unchanged.
        {"unchanged values the lists do not offer",
         "<item t=\"RSS Feed\"><enabled>0</enabled><title>T</title><show-title>yes</show-title>"
         "<ps>4</ps><url>u</url><max-entries>3</max-entries><format>links</format>"
         "<user-class>c</user-class></item>",
         [](CRssFeedDialogModel&) {}, nullptr},
        {"format the list does not offer",
         "<item t=\"RSS Feed\"><title>T</title><url>u</url><format>Headlines</format></item>",
         [](CRssFeedDialogModel&) {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The case name picks the loader. Renaming that case in the table without changing this
        // text would load it as a stored item, without the defaults it expects.
        CRssFeedDialogModel& feed =
            std::string(c.Name) == "new item takes the defaults" ? LoadNew(c.Item) : Load(c.Item);
        c.Edit(feed);
        feed.OK();
        EXPECT_EQ(feed.ReturnCode(), CItemDialogModel::ReturnOK);
        // Falling back to Item works only for cases written just as the serializer writes them,
        // with double quotes and no root-item. It proves that "yes" and "links" are not normalised
        // by OK.
        EXPECT_EQ(Saved(), c.Expected ? c.Expected : c.Item);
    }
}

TEST_F(RssFeedDialogModel, OkNeedsTitleAndAddress) {
    CRssFeedDialogModel& feed = Load("<item t='RSS Feed'><url>u</url></item>");
    EXPECT_FALSE(feed.CanOK());
    const std::string before = Saved();
    // Refused because the title is missing: the item stays as it was and the code is that of a
    // cancelled dialog.
    feed.OK();
    EXPECT_EQ(feed.ReturnCode(), CItemDialogModel::ReturnCancel);
    EXPECT_EQ(Saved(), before);
    feed.Frame().Title = "T";
    EXPECT_TRUE(feed.CanOK());
    // The title is valid by now, so only the address can make this fail.
    feed.Frame().Url.clear();
    EXPECT_FALSE(feed.CanOK());
}

TEST_F(RssFeedDialogModel, CancelLeavesTheItem) {
    CRssFeedDialogModel& feed = Load("<item t='RSS Feed'><title>T</title><url>u</url></item>");
    const std::string before = Saved();
    feed.Frame().Title = "Changed";
    feed.Cancel();
    EXPECT_EQ(feed.ReturnCode(), CItemDialogModel::ReturnCancel);
    EXPECT_EQ(Saved(), before);
}

} // namespace
