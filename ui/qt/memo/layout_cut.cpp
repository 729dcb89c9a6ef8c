#include "ui/qt/memo/layout_cut.h"

#include "engine/text_store.h"
#include "ui/qt/memo/text_window.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace {

// Boundaries closer than this to a window's end that is not the
// paragraph's are not trusted: the rules look at the characters around.
constexpr int ContextUnits = 32;

bool IsRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// The boundaries of one kind in a window's text, position by position.
std::vector<bool> Boundaries(QTextBoundaryFinder::BoundaryType type, const QString& text)
{
    std::vector<bool> at(static_cast<std::size_t>(text.size()) + 1, false);
    QTextBoundaryFinder finder(type, text);
    for (qsizetype p = finder.position(); p >= 0; p = finder.toNextBoundary())
        at[static_cast<std::size_t>(p)] = true;
    return at;
}

// Where in a window a piece may be cut.
class CutRules {
public:
    CutRules(const TextWindow& window, bool atParagraphStart, bool atParagraphEnd)
        : text_(window.Text()), graphemes_(Boundaries(QTextBoundaryFinder::Grapheme, text_)),
          breaks_(Boundaries(QTextBoundaryFinder::Line, text_)),
          low_(atParagraphStart ? 1 : ContextUnits),
          high_(window.Length() - (atParagraphEnd ? 1 : ContextUnits))
    {
    }

    // A grapheme boundary with enough text around it to be sure of, and not
    // between two regional indicators: which of those pair up into flags
    // depends on how many come in front, which a window cannot count.
    bool Safe(int p) const
    {
        if (p < low_ || p > high_ || !graphemes_[static_cast<std::size_t>(p)])
            return false;
        return !(IsRegionalIndicator(CodePointBefore(p)) && IsRegionalIndicator(CodePointAt(p)));
    }
    bool BreakOpportunity(int p) const { return breaks_[static_cast<std::size_t>(p)] && Safe(p); }

    // The first position in [from, to) that passes `test`, or -1.
    template <class Test>
    int First(int from, int to, Test test) const
    {
        for (int p = std::max(from, low_); p < std::min(to, high_ + 1); ++p)
            if (test(p))
                return p;
        return -1;
    }

private:
    char32_t CodePointAt(int p) const
    {
        const QChar c = text_[p];
        if (c.isHighSurrogate() && p + 1 < text_.size() && text_[p + 1].isLowSurrogate())
            return QChar::surrogateToUcs4(c, text_[p + 1]);
        return c.unicode();
    }
    char32_t CodePointBefore(int p) const
    {
        if (p >= 2 && text_[p - 1].isLowSurrogate() && text_[p - 2].isHighSurrogate())
            return QChar::surrogateToUcs4(text_[p - 2], text_[p - 1]);
        return text_[p - 1].unicode();
    }

    const QString& text_;
    std::vector<bool> graphemes_;
    std::vector<bool> breaks_;
    int low_;
    int high_;
};

// The first visual line start in [edge, limit) of the window's text wrapped
// from the paragraph's start, when the window holds it, else from the first
// line-break opportunity in it; -1 if there is none or no such line start.
// Text without break opportunities is wrapped anywhere, a line's worth of
// characters at a time, which a wrap from another place never meets: it
// is not tried. Lines are laid out only up to the one found.
int WrapPointAfter(const TextWindow& window, const CutRules& rules, bool atParagraphStart, int edge, int limit,
                   const UnitLook& look, Qt::LayoutDirection direction)
{
    const int anchor =
        atParagraphStart ? 0 : rules.First(0, edge, [&](int p) { return rules.BreakOpportunity(p); });
    if (anchor < 0)
        return -1;
    QTextLayout probe(window.Text().mid(anchor), look.font);
    probe.setTextOption(UnitOption(look, direction));
    probe.beginLayout();
    int found = -1;
    for (int index = 0;; ++index) {
        QTextLine line = probe.createLine();
        if (!line.isValid())
            break;
        // Placed before anything else: a line left without a width would
        // be laid out to the window's end in one.
        PlaceLine(line, look, index);
        const int start = anchor + line.textStart();
        if (start >= limit)
            break;
        if (index > 0 && start >= edge && rules.Safe(start)) {
            found = start;
            break;
        }
    }
    probe.endLayout();
    return found;
}

} // namespace

std::size_t PieceCut(const TextStore& store, const CutPlace& place, const UnitLook& look,
                     Qt::LayoutDirection direction)
{
    const std::size_t from =
        store.CharacterStart(std::max(place.paragraphStart, place.edge - std::min(place.edge, CutBack)));
    const std::size_t end = std::min(place.paragraphEnd, place.limit + CutContext);
    const std::size_t to = end == place.paragraphEnd ? end : store.CharacterStart(end);
    const TextWindow window(store, from, to);
    const bool atParagraphStart = from == place.paragraphStart;
    const CutRules rules(window, atParagraphStart, to == place.paragraphEnd);
    const int edge = window.PositionOf(place.edge);
    const int limit = window.PositionOf(place.limit);
    int cut = -1;
    if (look.wrap && look.width > 0)
        cut = WrapPointAfter(window, rules, atParagraphStart, edge, limit, look, direction);
    if (cut < 0)
        cut = rules.First(edge, limit, [&](int p) { return rules.BreakOpportunity(p); });
    if (cut < 0)
        cut = rules.First(edge, limit, [&](int p) { return rules.Safe(p); });
    return cut < 0 ? place.edge : window.OffsetOf(cut);
}
