/*
 * Checks how CTMGSentences splits a memo into languages, and each language into roles with their
 * sentences. LoadSentences parses the text and applies the optional language and role filters; the
 * getters then read the result by language name. EnsureLanguage works on the loaded result and may
 * complete it from English. The last test covers a memo that cannot be loaded.
 */
#include "narrative/CTMGSentences.h"
#include "platform/base/QVError.h"

#include <gtest/gtest.h>

namespace {

using Pairs = CTMGSentences::SentencesByRole;

TEST(SentenceMemo, LanguagesAndRoles) {
    CTMGSentences memo;
    memo.LoadSentences("[L=ENGLISH][R=Principal]A[R=Witness]B[L=FRENCH][R=Principal]C", "", "");
    ASSERT_EQ(memo.Languages.size(), 2u);
    // Role names come back in upper case and in the order of the memo, whatever their spelling
    // there.
    EXPECT_EQ(memo.GetSentencesByRole("english"), (Pairs{{"PRINCIPAL", "A"}, {"WITNESS", "B"}}));
    EXPECT_EQ(memo.GetSentencesByRole("French"), (Pairs{{"PRINCIPAL", "C"}}));
    // A language that is missing gives one pair of empty strings, not an empty list.
    EXPECT_EQ(memo.GetSentencesByRole("German"), (Pairs{{"", ""}}));
    EXPECT_TRUE(memo.Languages[0].HasRole("witness"));
    EXPECT_FALSE(memo.Changed);
}

TEST(SentenceMemo, Parsing) {
    struct Case {
        const char* memo;
        const char* language;
        const char* rolesText;
    };
    // The third text is put together again from the parsed roles, so it shows what parsing
    // dropped. In the first English case with a group, the blank after [R=P] and the trailing "$!&
    // " are gone.
    const Case cases[] = {
        // No roles: one role with the empty name.
        {"[L=ENGLISH]text", "ENGLISH", "text"},
        // A language without text does not exist.
        {"[L=GERMAN][L=ENGLISH]x", "GERMAN", ""},
        // Consistency groups survive only in English; an empty version for women goes.
        {"[L=ENGLISH][R=P] [C=x]sentence$!& ", "ENGLISH", "[R=P][C=x]sentence"},
        {"[L=DUTCH][R=P][C=x][C=y]zin", "DUTCH", "[R=P]zin"},
        // Carriage returns remove every line end; labels part skipped.
        {"[L=X]no[:LABELS]\r\n[L=ENGLISH]a\r\nb", "ENGLISH", "ab"},
        {"[L=ENGLISH]a\nb", "ENGLISH", "a\nb"},
        // Malformed headers end the parsing and keep what came before.
        {"[L=ENGLISH][R=P]a[R=Q", "ENGLISH", "[R=P]a"},
        {"[L=ENGLISH][R=P]a[R=]b[R=W]c", "ENGLISH", "[R=P]a"},
        {"[L=ENGLISH]a[L=", "ENGLISH", "a"},
        // The first of two equal roles stays.
        {"[l=english][r=P]one[R=p]two", "English", "[R=P]one"},
    };
    for (const Case& c : cases) {
        CTMGSentences memo;
        memo.LoadSentences(c.memo, "", "");
        EXPECT_EQ(memo.GetRolesText(c.language), c.rolesText) << c.memo;
    }
}

TEST(SentenceMemo, Filters) {
    CTMGSentences memo;
    memo.LoadSentences("[L=ENGLISH][R=Principal]A[R=Witness]B[L=FRENCH][R=Principal]C", "french",
                       "WITNESS");
    ASSERT_EQ(memo.Languages.size(), 1u);
    // The French section has only a Principal, so the role filter leaves nothing of it. The
    // language itself stays in the list without roles.
    EXPECT_TRUE(memo.Languages[0].Roles.empty());
}

TEST(SentenceMemo, FillingFromEnglish) {
    // The French witness has a header but no sentence, which is the gap the filling is about.
    const char* text = "[L=ENGLISH][R=Principal]A[R=Witness]B[L=FRENCH][R=Principal]C[R=Witness]";
    CTMGSentences memo;
    memo.LoadSentences(text, "", "");
    memo.EnsureLanguage("FRENCH");
    EXPECT_EQ(memo.GetSentencesByRole("FRENCH"), (Pairs{{"PRINCIPAL", "C"}, {"WITNESS", ""}}));

    // The switch acts in EnsureLanguage, so the memo need not be loaded again. Only the empty
    // sentence is replaced: C stays and the witness gets B.
    memo.SetDefaultToEnglish(true);
    memo.EnsureLanguage("French");
    EXPECT_EQ(memo.GetSentencesByRole("FRENCH"), (Pairs{{"PRINCIPAL", "C"}, {"WITNESS", "B"}}));

    // A language the memo lacks is added with all the English sentences. This makes three
    // languages, and asking for English afterwards adds none.
    memo.EnsureLanguage("SPANISH");
    EXPECT_EQ(memo.GetSentencesByRole("SPANISH"), (Pairs{{"PRINCIPAL", "A"}, {"WITNESS", "B"}}));
    memo.EnsureLanguage("ENGLISH");
    EXPECT_EQ(memo.Languages.size(), 3u);
}

TEST(SentenceMemo, TwoSectionsOfOneLanguageFail) {
    CTMGSentences memo;
    try {
        // The two headers differ in letter case only and so give the same key, ENGLISH.
        memo.LoadSentences("[L=English]a[L=ENGLISH]b", "", "");
        FAIL() << "no error";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Number(), 457);
        // The description starts with the key and ends with the whole memo, so the failing text
        // can be found from the error alone.
        EXPECT_TRUE(e.Description().starts_with("Key=ENGLISH, ")) << e.Description();
        EXPECT_TRUE(e.Description().ends_with("\r\n[L=English]a[L=ENGLISH]b"));
        EXPECT_TRUE(e.Source().starts_with("[CTMGSentences.LoadSentences]"));
    }
}

} // namespace
