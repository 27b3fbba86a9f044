#include "pages/CTMGRelationship.h"

#include "foundation/Utility.h"
#include "platform/base/QVError.h"
#include "tmg/CTMGPersonLoader.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace {

// How many people of the line error 28 and StackIDs name.
constexpr std::size_t NamedInError = 10;
constexpr std::size_t NamedInStackIDs = 24;

} // namespace

CTMGRelationship::CTMGRelationship(ParentSource parents) : m_source(std::move(parents)) {}

CTMGRelationship::~CTMGRelationship() = default;

void CTMGRelationship::Init(CTMGDB& db) {
    m_loader = std::make_unique<CTMGPersonLoader>();
    m_loader->OpenTable(db);
    m_source = [loader = m_loader.get()](int32_t perNo) {
        Parents parents;
        if (loader->LoadPerson(perNo)) {
            parents.Found = true;
            parents.Father = loader->Father;
            parents.Mother = loader->Mother;
        }
        return parents;
    };
    m_parents.clear();
}

void CTMGRelationship::WarmParents(const std::vector<int32_t>& people) {
    m_parents.reserve(m_parents.size() + people.size());
    for (int32_t perNo : people)
        ParentsOf(perNo);
}

const CTMGRelationship::Parents& CTMGRelationship::ParentsOf(int32_t perNo) {
    auto found = m_parents.find(perNo);
    if (found != m_parents.end())
        return found->second;
    Parents parents = m_source ? m_source(perNo) : Parents{};
    return m_parents.emplace(perNo, parents).first->second;
}

void CTMGRelationship::TooDeep(int32_t perNo, std::vector<int32_t> line) {
    m_lineAtError = std::move(line);
    std::string top;
    const std::size_t first =
        m_lineAtError.size() > NamedInError ? m_lineAtError.size() - NamedInError : 0;
    for (std::size_t i = first; i < m_lineAtError.size(); ++i)
        top += std::to_string(RefID(m_lineAtError[i])) + " ";
    throw QVError(28,
                  "Out of stack space on ID #" + std::to_string(RefID(perNo)) + "( " + top + ")",
                  Utility::ErrorSourceText("CTMGRelationship", "StackPush", ""));
}

std::vector<int32_t> CTMGRelationship::LineUpTo(const Rows& rows, int32_t child) const {
    std::vector<int32_t> line;
    for (int32_t person = child; person > 0;) {
        line.push_back(person);
        auto row = rows.find(person);
        person = row == rows.end() ? 0 : row->second.Child;
    }
    std::reverse(line.begin(), line.end());
    return line;
}

void CTMGRelationship::SetTarget(int32_t target) {
    m_currentTarget = target;
    m_lineAtError.clear();
    Rows& rows = m_targets[target];
    auto own = rows.find(target);
    if (own != rows.end() && own->second.TargetGen == 0)
        return;
    struct Step {
        int32_t Person, Generation, Child;
    };
    // Breadth first, the father before the mother: each person is first reached on his
    // shortest line (the first such line in depth-first order), so he is recorded once, with
    // the child on that line, and never climbed again.
    std::deque<Step> queue{{target, 0, 0}};
    auto isAncestor = [&rows](int32_t person) {
        auto row = rows.find(person);
        return row != rows.end() && row->second.SubjectGen == 0;
    };
    while (!queue.empty()) {
        const Step step = queue.front();
        queue.pop_front();
        if (isAncestor(step.Person))
            continue;
        const Parents& parents = ParentsOf(step.Person);
        if (!parents.Found)
            continue;
        if (step.Generation >= MaxGenerations)
            TooDeep(step.Person, LineUpTo(rows, step.Child));
        // An answer remembered for this person gives way to his place among the ancestors.
        rows[step.Person] = Row{step.Generation, 0, step.Child};
        for (int32_t parent : {parents.Father, parents.Mother})
            if (parent > 0 && !isAncestor(parent))
                queue.push_back(Step{parent, step.Generation + 1, step.Person});
    }
}

bool CTMGRelationship::FindRelationship(int32_t target, int32_t subject) {
    m_currentTarget = target;
    m_lineAtError.clear();
    Rows& rows = m_targets[target];
    auto known = rows.find(subject);
    if (known != rows.end()) {
        m_targetGenerations = known->second.TargetGen;
        m_subjectGenerations = known->second.SubjectGen;
        m_commonAncestor = known->second.TargetGen != 0 ? subject : target;
    } else {
        m_targetGenerations = NotRelated;
        m_subjectGenerations = NotRelated;
        Search(rows, target, subject);
        // Remembered also when nothing was found: a later climb through this person stops here.
        rows[subject] = Row{m_targetGenerations, m_subjectGenerations, 0};
    }
    return m_targetGenerations != NotRelated;
}

// Depth first from the subject upward, the father's side before the mother's, so that of
// several meeting points at the same total distance the first one reached wins. A person is
// climbed again only when reached on a shorter line than before: everything above him was
// already measured at a distance no greater, so the answer is the same as a full climb's.
void CTMGRelationship::Search(const Rows& rows, int32_t target, int32_t subject) {
    struct Frame {
        int32_t Person;
        int32_t Depth;
        int Next; // 0 father, 1 mother, 2 done
    };
    std::unordered_map<int32_t, int32_t> shortest;
    // The current line: each frame holds a parent of the one below it.
    std::vector<Frame> stack;
    auto enter = [&](int32_t person, int32_t depth) {
        if (depth >= MaxGenerations) {
            std::vector<int32_t> line;
            for (const Frame& frame : stack)
                line.push_back(frame.Person);
            TooDeep(person, std::move(line));
        }
        auto seen = shortest.find(person);
        if (seen != shortest.end() && seen->second <= depth)
            return;
        shortest[person] = depth;
        auto row = rows.find(person);
        if (row != rows.end()) {
            const int32_t g = row->second.TargetGen;
            const int32_t h = row->second.SubjectGen;
            if (int64_t{depth} + h + g < int64_t{m_targetGenerations} + m_subjectGenerations) {
                m_targetGenerations = g;
                m_subjectGenerations = depth + h;
                m_commonAncestor = g != 0 ? person : target;
            }
            return; // never further up from a person that is known for the target
        }
        if (depth < m_targetGenerations + m_subjectGenerations && ParentsOf(person).Found)
            stack.push_back(Frame{person, depth, 0});
    };
    enter(subject, 0);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.Next == 2) {
            stack.pop_back();
            continue;
        }
        const Parents& parents = ParentsOf(frame.Person);
        const int32_t parent = frame.Next == 0 ? parents.Father : parents.Mother;
        const int32_t depth = frame.Depth + 1;
        ++frame.Next;
        // The bound is checked again: a meeting point found meanwhile may have lowered it.
        if (parent > 0 && frame.Depth < m_targetGenerations + m_subjectGenerations)
            enter(parent, depth); // may grow the stack; frame is not used after this
    }
}

CSetLong CTMGRelationship::PathToTarget(int32_t fromID, int32_t toID) const {
    CSetLong line;
    line.Add(fromID);
    auto target = m_targets.find(m_currentTarget);
    if (target == m_targets.end())
        return line;
    const Rows& rows = target->second;
    int32_t current = fromID;
    // Each step goes one generation down a recorded line, so it ends within the limit.
    for (int32_t step = 0; step < MaxGenerations; ++step) {
        auto row = rows.find(current);
        if (row == rows.end() || row->second.TargetGen == 0 || row->second.Child <= 0)
            break;
        current = row->second.Child;
        line.Add(current);
        if (current == toID)
            break;
    }
    return line;
}

std::string CTMGRelationship::StackIDs(CTMGPersonLoader& loader) const {
    std::string ids;
    std::size_t named = 0;
    for (auto person = m_lineAtError.rbegin();
         person != m_lineAtError.rend() && named < NamedInStackIDs; ++person, ++named) {
        if (!loader.LoadPerson(*person))
            continue;
        if (!ids.empty())
            ids += ", ";
        ids += std::to_string(loader.ID());
    }
    return ids;
}
