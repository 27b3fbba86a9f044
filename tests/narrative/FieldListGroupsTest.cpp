#include "narrative/CQVFieldListGroups.h"

#include <gtest/gtest.h>

namespace {

struct Section {
    std::string Type; // "Person Section" or "Tag Group"
    std::string Kind;
    std::string FieldList; // what the writer makes of a field-list section ("" for none)
};

// The person-page writer's walk over one person's enabled sections.
std::string WriteEntry(CQVFieldListGroups& groups, const std::vector<Section>& sections) {
    CStringBuilder entry;
    for (const Section& section : sections) {
        if (!groups.IsGroupable(section.Type, section.Kind)) {
            if (groups.InGroup())
                groups.Close(entry);
            entry.Append(section.Type == "Tag Group" ? "<s t=\"tg\" ref=\"ui1\"/>"
                                                     : "<s t=\"" + section.Kind + "\"/>");
            continue;
        }
        CStringBuilder scratch;
        scratch.Append(section.FieldList);
        if (scratch.Length() == 0)
            continue;
        if (groups.NeedsNewGroup(section.Kind)) {
            if (groups.InGroup())
                groups.Close(entry);
            groups.StartGroup(section.Kind);
        }
        groups.Append(scratch);
    }
    if (groups.InGroup())
        groups.Close(entry);
    return entry.Text();
}

const Section Date{"Person Section", "le", "[date]"};
const Section Reference{"Person Section", "rf", "[ref]"};
const Section Flags{"Person Section", "fl", "[flags]"};
const Section Relations{"Person Section", "rl", "[rel]"};
const Section Index{"Person Section", "im", "[index]"};
const Section UserFields{"Person Section", "uf", ""};
const Section EmptyFlags{"Person Section", "fl", ""};
const Section Lifespan{"Person Section", "ls", ""};
const Section Group{"Tag Group", "", ""};

std::string Wrap(const std::string& inside) {
    return "<s t=\"flg\">" + inside + "</s>";
}

} // namespace

TEST(FieldListGroups, Wrapping) {
    struct Case {
        bool byKind;
        std::vector<Section> sections;
        std::string entry;
    };
    const Case cases[] = {
        {true, {Lifespan, Group}, "<s t=\"ls\"/><s t=\"tg\" ref=\"ui1\"/>"},
        {true, {EmptyFlags, UserFields}, ""},
        {true, {Date, UserFields, Date}, Wrap("[date][date]")},
        {true,
         {Date, Reference, Relations, Flags},
         Wrap("[date][ref]") + Wrap("[rel]") + Wrap("[flags]")},
        {false, {Date, Relations, Flags}, Wrap("[date][rel][flags]")},
        {false,
         {Date, Group, Index},
         Wrap("[date]") + "<s t=\"tg\" ref=\"ui1\"/>" + Wrap("[index]")},
        {true, {Date, Lifespan, Reference}, Wrap("[date]") + "<s t=\"ls\"/>" + Wrap("[ref]")},
        {true, {Lifespan, Relations, Index}, "<s t=\"ls\"/>" + Wrap("[rel][index]")},
        // An empty field list neither adds to a run nor ends it.
        {true, {Relations, EmptyFlags, Index}, Wrap("[rel][index]")},
    };
    for (const Case& c : cases) {
        CQVFieldListGroups groups;
        groups.SetGroupByKind(c.byKind);
        EXPECT_EQ(WriteEntry(groups, c.sections), c.entry);
        EXPECT_FALSE(groups.InGroup());
        // The object serves the next person unchanged.
        EXPECT_EQ(WriteEntry(groups, c.sections), c.entry);
    }
}

TEST(FieldListGroups, Kinds) {
    CQVFieldListGroups groups;
    EXPECT_TRUE(groups.GroupByKind());
    for (const char* kind : {"le", "rf", "fl", "uf", "rl", "im", "cm", "ul"})
        EXPECT_TRUE(groups.IsGroupable("Person Section", kind)) << kind;
    EXPECT_FALSE(groups.IsGroupable("Person Section", "ls"));
    EXPECT_FALSE(groups.IsGroupable("Person Section", "LE"));
    EXPECT_FALSE(groups.IsGroupable("Tag Group", "le"));
    CStringBuilder out;
    groups.Close(out);
    EXPECT_EQ(out.Text(), "") << "closing with no wrapper open writes nothing";
}
