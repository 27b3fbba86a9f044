#pragma once

#include "tests/ui_dialog_model/LinkItemFixture.h"
#include "ui/dialogs/frame/ItemDialogContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

// A dialog model over one link item: the test fills context, Load makes a fresh model from
// it (and any further constructor arguments) and loads the stored item (LoadNew a new one),
// Saved answers the item's XML.
template <class Model>
class DialogModelFixture : public ::testing::Test {
protected:
    template <class... Args>
    Model& Load(const std::string& itemXml, Args&&... args) {
        return LoadDocument(LinkItemDocument(itemXml), std::forward<Args>(args)...);
    }
    template <class... Args>
    Model& LoadNew(const std::string& itemXml, Args&&... args) {
        return LoadDocument(NewItemDocument(itemXml), std::forward<Args>(args)...);
    }
    template <class... Args>
    Model& LoadDocument(XmlDoc loaded, Args&&... args) {
        document = std::move(loaded);
        model = std::make_unique<Model>(context, std::forward<Args>(args)...);
        model->SetItem(LinkItem(document));
        return *model;
    }
    std::string Saved() const { return XmlDoc::OuterXml(LinkItem(document)); }

    ItemDialogContext context;
    XmlDoc document;
    std::unique_ptr<Model> model;
};
