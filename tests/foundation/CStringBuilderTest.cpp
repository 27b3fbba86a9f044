/*
 * Checks CStringBuilder by comparing its collected text and character count with exact strings.
 * Appended text, elements and attributes all go into one buffer, while the indentation level is
 * separate state that carries over from one call to the next. One helper writes the same nested
 * element with and without indentation, so the two layouts can be set side by side.
 */
#include "foundation/CStringBuilder.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

namespace {

void WritePerson(CStringBuilder& builder) {
    builder.OpenElement("person", "id=\"5\"");
    builder.Element("name", "Ann");
    builder.CloseElement("person");
}

TEST(CStringBuilder, AppendsAndCountsCharacters) {
    CStringBuilder builder;
    EXPECT_EQ(builder.Length(), 0u);
    EXPECT_EQ(builder.Text(), "");
    EXPECT_TRUE(builder.Encode());
    builder.Append("0123456789");
    EXPECT_EQ(builder.Length(), 10u);
    builder.Append("");
    builder.Append(U(u8"Straße 東京"));
    // Length counts characters, not UTF-8 bytes: ten digits plus the nine characters of "Straße
    // 東京" give 19.
    EXPECT_EQ(builder.Length(), 19u);
    builder.AppendLine("x");
    EXPECT_EQ(builder.Text(), U(u8"0123456789Straße 東京x\r\n"));
}

TEST(CStringBuilder, LargeAndManyAppendsKeepEveryByte) {
    CStringBuilder builder;
    std::string expected;
    builder.Append(std::string(5000, 'a')); // larger than one chunk
    expected += std::string(5000, 'a');
    for (int i = 0; i < 20000; ++i) {
        builder.Append(U(u8"é"));
        expected += U(u8"é");
    }
    EXPECT_EQ(builder.Text(), expected);
    // 5000 one-byte letters and 20000 two-byte ones take 45000 bytes but count as 25000
    // characters.
    EXPECT_EQ(builder.Length(), 25000u);
    // A new chunk size set while text is already held must not lose any of it.
    builder.ChunkSize(16384);
    builder.Append("z");
    EXPECT_EQ(builder.Length(), 25001u);
}

TEST(CStringBuilder, ElementsWithoutIndent) {
    CStringBuilder builder;
    WritePerson(builder);
    EXPECT_EQ(builder.Text(), "<person id=\"5\"><name>Ann</name></person>");
    builder.Clear();
    builder.Element("note", "");
    builder.Element("text", "a & b");
    builder.Element("place", U(u8"Zürich"), "id=\"2\"");
    EXPECT_EQ(builder.Text(), "<note/><text><![CDATA[a & b]]></text>"
                              "<place id=\"2\"><![CDATA[Z&#252;rich]]></place>");
}

TEST(CStringBuilder, ElementsWithIndent) {
    CStringBuilder builder;
    builder.Indent(true);
    WritePerson(builder);
    EXPECT_EQ(builder.Text(), "<person id=\"5\">\r\n <name>Ann</name>\r\n</person>\r\n");
    builder.CloseElement("extra"); // the level does not go below 0
    builder.OpenElement("a");
    // The blank before this element shows that the extra close left the level at 0: from -1,
    // opening "a" would only have brought it back to 0.
    builder.Element("b", "x");
    EXPECT_EQ(builder.Text(), "<person id=\"5\">\r\n <name>Ann</name>\r\n</person>\r\n"
                              "</extra>\r\n<a>\r\n <b>x</b>\r\n");
    builder.Indent(false);
    builder.Clear();
    WritePerson(builder);
    EXPECT_EQ(builder.Text(), "<person id=\"5\"><name>Ann</name></person>");
}

TEST(CStringBuilder, SetTextKeepsIndentationAndClearResetsIt) {
    CStringBuilder builder;
    builder.Indent(true);
    builder.OpenElement("a");
    // Replacing the text leaves the level at 1, so the next element still starts with one blank.
    builder.SetText("");
    EXPECT_EQ(builder.Length(), 0u);
    builder.Element("b", "x");
    EXPECT_EQ(builder.Text(), " <b>x</b>\r\n");
    builder.SetText("new");
    EXPECT_EQ(builder.Text(), "new");
    // Clear puts the level back to 0 but leaves indentation switched on, so the line end still
    // follows the element.
    builder.Clear();
    builder.Element("b", "x");
    EXPECT_EQ(builder.Text(), "<b>x</b>\r\n");
    builder.Attribute("id", "a\"b");
    EXPECT_EQ(builder.Text(), "<b>x</b>\r\nid=\"a\"b\""); // no escaping, as documented
}

} // namespace
