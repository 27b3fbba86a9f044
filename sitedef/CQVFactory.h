#pragma once

#include "platform/base/QVError.h"

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

class CQVDFile;

// The service locator of the objects a build shares: the Site Definition document, the TMG
// database, the loaders, the people filter, the formatters. A slot is keyed by the class it
// holds; its reader creates the object on the first request, so every asker of one locator gets
// the same instance. A class whose constructor takes a CQVFactory& receives this locator, so it
// can ask for the objects it shares in turn. To start afresh the program replaces the whole
// locator (Factory_Create); an object an asker still holds lives on.
class CQVFactory {
public:
    // A new locator holding only the document (and whatever the caller then sets).
    static std::shared_ptr<CQVFactory> Factory_Create(std::shared_ptr<CQVDFile> sdf) {
        auto factory = std::make_shared<CQVFactory>();
        factory->SetSDF(std::move(sdf));
        return factory;
    }

    // The document slot never creates: none until one is written.
    std::shared_ptr<CQVDFile> SDF() const { return m_sdf; }
    void SetSDF(std::shared_ptr<CQVDFile> sdf) { m_sdf = std::move(sdf); }

    // The slot's object, created on the first request. An error of the constructor is passed
    // on and the slot stays empty, so the next request tries again.
    template <typename T>
    std::shared_ptr<T> Get() {
        if (auto held = Peek<T>()) {
            return held;
        }
        const std::type_index key(typeid(T));
        if (!m_creating.insert(key).second) {
            throw QVError(-1, "A shared object asked for itself while it was being created",
                          "CQVFactory.Get");
        }
        struct Done {
            std::unordered_set<std::type_index>& set;
            std::type_index key;
            ~Done() { set.erase(key); }
        } done{m_creating, key};
        std::shared_ptr<T> created;
        if constexpr (std::is_constructible_v<T, CQVFactory&>) {
            created = std::make_shared<T>(*this);
        } else {
            created = std::make_shared<T>();
        }
        m_slots[key] = created;
        return created;
    }

    // The slot's object without creating one.
    template <typename T>
    std::shared_ptr<T> Peek() const {
        auto it = m_slots.find(std::type_index(typeid(T)));
        return it == m_slots.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }

    // Stores the object (or none) in its slot, replacing the previous one.
    template <typename T>
    void Set(std::shared_ptr<T> object) {
        if (object) {
            m_slots[std::type_index(typeid(T))] = std::move(object);
        } else {
            m_slots.erase(std::type_index(typeid(T)));
        }
    }

private:
    std::shared_ptr<CQVDFile> m_sdf;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_slots;
    std::unordered_set<std::type_index> m_creating;
};
