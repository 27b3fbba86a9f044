#pragma once

class CQVCitations;

// The footnote table page scripts cite into: the own table of a person page, an exhibit page or
// a gallery page while it is written, none elsewhere. The writer of such a page holds a Scope
// for as long as it writes; the table before is current again afterwards, whatever happens.
class PageFootnotes {
public:
    CQVCitations* Table() const { return m_table; }
    // Cites into no table any more, for a build that ends.
    void Clear() { m_table = nullptr; }

    class Scope {
    public:
        // Without a holder, or without a table of its own, the current table stays.
        Scope(PageFootnotes* footnotes, CQVCitations* table)
            : m_footnotes(footnotes), m_saved(footnotes ? footnotes->m_table : nullptr) {
            if (m_footnotes && table)
                m_footnotes->m_table = table;
        }
        ~Scope() {
            if (m_footnotes)
                m_footnotes->m_table = m_saved;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        PageFootnotes* m_footnotes;
        CQVCitations* m_saved;
    };

private:
    CQVCitations* m_table = nullptr;
};
