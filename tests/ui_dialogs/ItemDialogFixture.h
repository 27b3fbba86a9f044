#pragma once

#include "tests/ui_dialog_model/LinkItemFixture.h"

#include "ui/dialogs/frame/CItemDialogFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// Drives the item dialogs under test as the user would: widgets are found by their object
// names, combo boxes are chosen from and line boxes typed into.

template <class Widget>
Widget* Child(const QObject& parent, const QString& name) {
    auto* widget = parent.findChild<Widget*>(name);
    EXPECT_TRUE(widget) << name.toStdString();
    return widget;
}

// Selects the entry and reports it as the user's choice ("activated").
inline void ChooseEntry(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Replaces the box's text by key presses, so that the dialog sees every edit.
inline void Retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Puts the focus into the box first, as a click into it would.
inline void FocusAndType(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    Retype(edit, text);
}

// Runs the steps on the next modal dialog of that form once it shows.
template <class Form>
void OnNextDialog(std::function<void(Form&)> steps) {
    QTimer::singleShot(0, [steps] {
        QWidget* window = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&window] {
                window = QApplication::activeModalWidget();
                return qobject_cast<Form*>(window) != nullptr;
            },
            5000));
        steps(*qobject_cast<Form*>(window));
    });
}

// One dialog of any form, opened on the first element of a working copy (an item or one of
// its sub items).
class ItemDialogFixture : public ::testing::Test {
protected:
    // Opens the form on the working copy's first element, a stored item (prepare runs before
    // SetItem); OpenNew on a new item.
    template <class Form>
    Form& Open(const std::string& itemXml, const std::function<void(Form&)>& prepare = {}) {
        return OpenDocument<Form>(LinkItemDocument(itemXml), prepare);
    }
    template <class Form>
    Form& OpenNew(const std::string& itemXml, const std::function<void(Form&)>& prepare = {}) {
        return OpenDocument<Form>(NewItemDocument(itemXml), prepare);
    }
    template <class Form>
    Form& OpenDocument(XmlDoc loaded, const std::function<void(Form&)>& prepare) {
        document = std::move(loaded);
        auto form = std::make_unique<Form>(context, nullptr);
        Form& shown = *form;
        dialog = std::move(form);
        if (prepare)
            prepare(shown);
        shown.SetItem(Element());
        shown.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown));
        return shown;
    }
    template <class Widget>
    Widget* Get(const QString& name) {
        return Child<Widget>(*dialog, name);
    }
    void Choose(const char* combo, const QString& text) {
        ChooseEntry(Get<QComboBox>(combo), text);
    }
    void Type(QLineEdit* edit, const QString& text) { FocusAndType(edit, text); }
    void Type(const char* box, const QString& text) { FocusAndType(Get<QLineEdit>(box), text); }
    // The item or sub item under test.
    XmlNode Element() const {
        const XmlNode root = document.Root();
        return root.Name() == "working-copy" ? root.FirstChildElement() : root;
    }
    std::string Saved() const { return XmlDoc::OuterXml(Element()); }
    std::string SavedInner() const { return XmlDoc::InnerXml(Element()); }

    ItemDialogContext context;
    XmlDoc document;
    std::unique_ptr<CItemDialogFrame> dialog;
};

// The fixture of a test suite about one form: Open and OpenNew need no form named, and Dialog()
// is the form opened last.
template <class Form>
class ItemDialogTest : public ItemDialogFixture {
protected:
    Form& Open(const std::string& itemXml, const std::function<void(Form&)>& prepare = {}) {
        return ItemDialogFixture::Open<Form>(itemXml, prepare);
    }
    Form& OpenNew(const std::string& itemXml, const std::function<void(Form&)>& prepare = {}) {
        return ItemDialogFixture::OpenNew<Form>(itemXml, prepare);
    }
    Form& Dialog() { return static_cast<Form&>(*dialog); }
};
