
#include "ui/dialogs/frame/DistinctAccessKeys.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QLabel* Buddied(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(new QLineEdit(parent));
    return label;
}

// The kept entries hold their keys, then the entries always shown, then those on a tab; an
// entry whose key is taken moves to the first free first letter of a word, then to any free
// letter, and loses its key when none is free; entries on different tabs keep the same key;
// a label without a field owns no key.
TEST(DistinctAccessKeys, LaterEntriesMoveToAFreeLetterOfTheirCaption) {
    QDialog window;
    auto* options = new QCheckBox("Page &Options", &window);
    auto* lifespan = Buddied("&Lifespan Option:", &window);
    auto* legend = Buddied("&Legend Position:", &window);
    auto* full = new QCheckBox("&Pol", &window);
    auto* tabs = new QTabWidget(&window);
    auto* first = new QWidget;
    auto* second = new QWidget;
    tabs->addTab(first, "&Content");
    tabs->addTab(second, "&Appearance");
    auto* onFirst = new QCheckBox("&Generations", first);
    auto* onSecond = new QCheckBox("&Gap", second);
    auto* clash = new QCheckBox("&Content Only", second);
    auto* plain = new QLabel("&Notes", &window);
    auto* ok = new QPushButton("&OK", &window);

    DistinctAccessKeys(window, {ok});

    EXPECT_EQ(ok->text(), "&OK");
    EXPECT_EQ(options->text(), "&Page Options");
    EXPECT_EQ(lifespan->text(), "&Lifespan Option:");
    EXPECT_EQ(legend->text(), "L&egend Position:") << "'l' and 'p' were taken";
    EXPECT_EQ(full->text(), "Pol") << "'p', 'o' and 'l' are all taken";
    EXPECT_EQ(onFirst->text(), "&Generations");
    EXPECT_EQ(onSecond->text(), "&Gap") << "another tab's entry never shows beside it";
    EXPECT_EQ(clash->text(), "Co&ntent Only") << "the tab titles show beside every page";
    EXPECT_EQ(tabs->tabText(0), "&Content");
    EXPECT_EQ(plain->text(), "&Notes");
}

} // namespace
