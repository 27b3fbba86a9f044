#pragma once

#include "foundation/CSetLong.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CTMGDB;
class CTMGPersonLoader;

// Finds how two people of the open data set are related by descent through primary parents:
// the nearest common ancestor, the generations from each of the two up to it, and the line of
// children from that ancestor down to each. A target is prepared once (every ancestor recorded
// with its least distance and the child on one shortest line down to the target); any number
// of subjects are then measured against it, each answer kept so that a repeated question, or a
// later search that climbs through an answered person, costs one lookup. The ancestor tables
// of all targets are kept in memory for the calculator's life.
//
// Bad data must not hang a build: both walks visit a person again only on a strictly shorter
// line, so pedigree collapse costs no repeated climbs and a parent loop (a person among his
// own ancestors) ends where it comes back to itself. The walks keep their own stacks, so a long
// line cannot exhaust the program's stack; a line of more than MaxGenerations distinct people
// is refused with error 28, and the line is kept for StackIDs.
class CTMGRelationship {
public:
    // The generation count of "not related".
    static constexpr int32_t NotRelated = 999999;
    static constexpr int32_t MaxGenerations = 1024;

    struct Parents {
        bool Found = false; // the person is in the data set
        int32_t Father = 0;
        int32_t Mother = 0;
    };
    using ParentSource = std::function<Parents(int32_t perNo)>;

    // Parents come from the given source (tests) or, after Init, from the person table.
    explicit CTMGRelationship(ParentSource parents = {});
    ~CTMGRelationship();
    CTMGRelationship(const CTMGRelationship&) = delete;
    CTMGRelationship& operator=(const CTMGRelationship&) = delete;

    // Prepares the target: records every ancestor with its least generation distance; a target
    // prepared before is not walked again. Makes it the current target.
    void SetTarget(int32_t target);
    // Measures the subject against a prepared target, which becomes the current one; true when
    // the two are related. A query that finds nothing leaves CommonAncestor as it was.
    bool FindRelationship(int32_t target, int32_t subject);
    // The line of children from a person recorded for the current target (the common ancestor,
    // or the subject when he is an ancestor) down to the target, both included, one person per
    // generation; the walk also stops at toID. Only fromID for a person with no record.
    CSetLong PathToTarget(int32_t fromID, int32_t toID) const;

    // Reads parents from the person table of the open data set, through a loader of its own.
    void Init(CTMGDB& db);
    // Reads the people's parents ahead of the questions, so that page workers forked
    // afterwards share them instead of each reading its own.
    void WarmParents(const std::vector<int32_t>& people);
    // After error 28: the reference IDs of the people nearest the point of overflow (at most
    // 24, the deepest first) that the loader finds, joined by ", "; "" otherwise.
    std::string StackIDs(CTMGPersonLoader& loader) const;
    // Reference IDs for the text of error 28 (person numbers when not set).
    std::function<int32_t(int32_t perNo)> RefIDOf;

    int32_t CommonAncestor() const { return m_commonAncestor; }
    int32_t TargetGenerations() const { return m_targetGenerations; }
    int32_t SubjectGenerations() const { return m_subjectGenerations; }

    // The line of ancestry (from the bottom) at the last error 28; empty otherwise.
    const std::vector<int32_t>& LineAtError() const { return m_lineAtError; }

private:
    // What is known of a person for one target: an ancestor (SubjectGen 0) with the child on
    // his recorded line down to the target, or an answer (Child 0).
    struct Row {
        int32_t TargetGen = 0;
        int32_t SubjectGen = 0;
        int32_t Child = 0;
    };
    using Rows = std::unordered_map<int32_t, Row>;

    const Parents& ParentsOf(int32_t perNo);
    void Search(const Rows& rows, int32_t target, int32_t subject);
    // Error 28 for the person about to be pushed on the given line (lowest first).
    [[noreturn]] void TooDeep(int32_t perNo, std::vector<int32_t> line);
    // The recorded line from the target up to child.
    std::vector<int32_t> LineUpTo(const Rows& rows, int32_t child) const;
    int32_t RefID(int32_t perNo) const { return RefIDOf ? RefIDOf(perNo) : perNo; }

    ParentSource m_source;
    std::unique_ptr<CTMGPersonLoader> m_loader;
    std::unordered_map<int32_t, Parents> m_parents;
    std::unordered_map<int32_t, Rows> m_targets;
    int32_t m_currentTarget = 0;
    int32_t m_commonAncestor = 0;
    int32_t m_targetGenerations = NotRelated;
    int32_t m_subjectGenerations = NotRelated;
    std::vector<int32_t> m_lineAtError;
};
