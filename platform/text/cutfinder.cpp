// SPDX-License-Identifier: MIT
#include "cutfinder.h"

#include "shapingscripts.h"
#include "unitscan.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <tuple>

namespace {

// The bidirectional algorithm's limits: past them it stops following
// embeddings, or pairing brackets, for the rest of the text.
constexpr qsizetype maxEmbeddingDepth = 125;
constexpr qsizetype maxOpenBrackets = 63;

constexpr char32_t zeroWidthJoiner = 0x200D;

// Letters of one entry in a row past which a run is passed over sixteen at
// a time: a word is seldom as long.
constexpr qsizetype longRun = 32;

// Brackets pair with their canonical equivalents too.
char32_t CanonicalBracket(char32_t c)
{
    switch (c) {
    case 0x2329:
        return 0x3008;
    case 0x232A:
        return 0x3009;
    default:
        return c;
    }
}

bool IsRegionalIndicator(char32_t c)
{
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

bool IsBracket(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return QChar::hasMirrored(c) &&
           (category == QChar::Punctuation_Open || category == QChar::Punctuation_Close);
}

// What reading a character of the basic plane does depends on its direction
// and script, and on whether it is plain: no bracket, surrogate, direction
// control or separator. A table gives all three at once, for a text read to
// its end at a few nanoseconds a character.
constexpr quint16 directionBits = 0x1F;
constexpr quint16 plainBit = 0x20;
constexpr int scriptShift = 8;
static_assert(QChar::ScriptCount <= 256);

const std::vector<quint16> &PlainTable()
{
    static const std::vector<quint16> table = [] {
        std::vector<quint16> t(0x10000);
        for (char32_t u = 0; u < 0x10000; ++u) {
            const QChar::Direction direction = QChar::direction(u);
            bool plain = !QChar::isSurrogate(u) && !IsBracket(u) && u != QChar::LineSeparator;
            switch (direction) {
            case QChar::DirL:
            case QChar::DirR:
            case QChar::DirAL:
            case QChar::DirEN:
            case QChar::DirAN:
            case QChar::DirES:
            case QChar::DirET:
            case QChar::DirCS:
            case QChar::DirWS:
            case QChar::DirON:
            case QChar::DirNSM:
            case QChar::DirBN:
                break;
            default:
                plain = false;
                break;
            }
            t[u] = quint16(direction | (plain ? plainBit : 0) | QChar::script(u) << scriptShift);
        }
        return t;
    }();
    return table;
}

// Whether every character FirstBeyondEarlyScripts passes over is plain and
// not right to left, as Qt's tables of this version have them.
bool EarlyScriptsArePlain()
{
    static const bool plain = [] {
        const std::vector<quint16> &table = PlainTable();
        for (char32_t u = 0; u < 0x10000; ++u) {
            if (!IsInEarlyScripts(char16_t(u)))
                continue;
            const auto direction = QChar::Direction(table[u] & directionBits);
            if (!(table[u] & plainBit) || direction == QChar::DirR || direction == QChar::DirAL ||
                direction == QChar::DirAN)
                return false;
        }
        return true;
    }();
    return plain;
}

// The units around `unit` that have its entry in the table, as far as they
// lie side by side: the letters of a script's block, as a rule, such as
// the 20,992 Chinese characters from U+4E00.
std::pair<char16_t, char16_t> UnitsLike(const std::vector<quint16> &table, char16_t unit)
{
    char16_t low = unit, high = unit;
    while (low > 0 && table[low - 1] == table[unit])
        --low;
    while (high < 0xFFFF && table[high + 1] == table[unit])
        ++high;
    return {low, high};
}

bool IsEmbeddingControl(QChar::Direction direction)
{
    return direction == QChar::DirLRE || direction == QChar::DirRLE || direction == QChar::DirLRO ||
           direction == QChar::DirRLO || direction == QChar::DirPDF;
}

bool IsIsolateControl(QChar::Direction direction)
{
    return direction == QChar::DirLRI || direction == QChar::DirRLI || direction == QChar::DirFSI ||
           direction == QChar::DirPDI;
}

// What an opening bracket pairs with.
char32_t CloserOf(char32_t opener)
{
    return CanonicalBracket(QChar::mirroredChar(opener));
}

// Where the stack of open brackets outside every isolate first overflows in
// the paragraph's run that starts at `from`, or the end of the text. The
// algorithm then pairs none of that run's brackets, those before the
// overflow too. The run ends where an embedding holds anything but boundary
// neutrals and embedding controls, which the algorithm leaves out: the
// brackets after it are another run's, and those in it are not of this one.
qsizetype FirstOuterOverflow(QStringView text, qsizetype from)
{
    const std::vector<quint16> &table = PlainTable();
    // One stack for each isolate open, the outermost first, and the
    // isolates and embeddings open, from the outermost on: true for an
    // isolate.
    std::vector<std::vector<char32_t>> open(1);
    std::vector<bool> nesting;
    const char16_t *units = reinterpret_cast<const char16_t *>(text.data());
    const bool passEarlyScripts = EarlyScriptsArePlain();
    for (qsizetype i = from; i < text.size(); ++i) {
        const bool inEmbedding = !nesting.empty() && !nesting.front();
        // Outside an embedding, only brackets and controls matter, none of
        // which the early scripts' blocks hold but the ASCII brackets.
        if (!inEmbedding && passEarlyScripts) {
            i = FirstBeyondEarlyScripts(units, i, text.size());
            if (i == text.size())
                break;
        }
        const char16_t u = units[i];
        const auto direction = QChar::Direction(table[u] & directionBits);
        if (inEmbedding && direction != QChar::DirBN && !IsEmbeddingControl(direction))
            return text.size();
        if (table[u] & plainBit)
            continue;
        switch (direction) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            open.emplace_back();
            nesting.push_back(true);
            continue;
        case QChar::DirPDI: {
            const auto isolate = std::find(nesting.rbegin(), nesting.rend(), true);
            if (isolate == nesting.rend())
                continue;
            nesting.erase(std::prev(isolate.base()), nesting.end());
            open.pop_back();
            continue;
        }
        case QChar::DirLRE:
        case QChar::DirRLE:
        case QChar::DirLRO:
        case QChar::DirRLO:
            nesting.push_back(false);
            continue;
        case QChar::DirPDF:
            if (!nesting.empty() && !nesting.back())
                nesting.pop_back();
            continue;
        default:
            break;
        }
        // Brackets in an embedding within an isolate are the isolate's
        // concern, not the paragraph's.
        if (!IsBracket(u) || (open.size() > 1 && !nesting.back()))
            continue;
        std::vector<char32_t> &brackets = open.back();
        if (QChar::category(u) == QChar::Punctuation_Open) {
            if (qsizetype(brackets.size()) < maxOpenBrackets)
                brackets.push_back(CloserOf(u));
            else if (open.size() == 1)
                return i;
            continue;
        }
        const auto match = std::find(brackets.rbegin(), brackets.rend(), CanonicalBracket(u));
        if (match != brackets.rend())
            brackets.erase(std::prev(match.base()), brackets.end());
    }
    return text.size();
}

} // namespace

CutFinder::CutFinder(QStringView text) : text_(text) {}

char32_t CutFinder::At(qsizetype i, qsizetype *next) const
{
    char32_t c = text_[i].unicode();
    *next = i + 1;
    if (QChar::isHighSurrogate(c) && i + 1 < text_.size() && text_[i + 1].isLowSurrogate()) {
        c = QChar::surrogateToUcs4(char16_t(c), text_[i + 1].unicode());
        *next = i + 2;
    }
    return c;
}

qsizetype CutFinder::SafeCutFrom(qsizetype from)
{
    from_ = from;
    while (read_ < text_.size()) {
        ReadPlain(from);
        if (read_ == text_.size())
            break;
        qsizetype next;
        const char32_t c = At(read_, &next);
        if (read_ >= from && IsSafeAt(read_, c)) {
            NoteTailEnd();
            return read_;
        }
        Read(c);
        read_ = next;
    }
    return RunCutFrom(from);
}

// Reads plain characters as Read would, for as long as none of them can be a
// safe cut and none needs more than the table tells.
void CutFinder::ReadPlain(qsizetype from)
{
    // Past an overflow nothing read counts any more.
    if (broken_) {
        read_ = text_.size();
        return;
    }
    const bool outermost = embeddings_.empty();
    if (undecided_.back() != qsizetype(openers_.back().size()) ||
        (!outermost && embeddings_.back().override != QChar::DirON) ||
        (runStart_ && read_ == *runStart_))
        return;
    const bool locked = !outermost || turning_[0] > 0;
    const std::vector<quint16> &table = PlainTable();
    const char16_t *units = reinterpret_cast<const char16_t *>(text_.data());
    // Kept in locals, which the loop keeps in registers.
    bool hasTail = tailStart_.has_value();
    bool tailMayStart = tailMayStart_;
    bool rightToLeftSeen = rightToLeftSeen_;
    bool hasRun = runStart_.has_value();
    bool runEndsStrong = runEndsStrong_;
    qsizetype lastStrongEnd = lastStrongEnd_;
    bool afterSpace = afterSpace_;
    bool lastStrongLeftToRight = lastStrongLeftToRight_;
    quint16 lastScriptEntry = 0;
    bool content = false;
    qsizetype at = read_;
    for (; at < text_.size(); ++at) {
        const quint16 entry = table[units[at]];
        if (!(entry & plainBit))
            break;
        const auto direction = QChar::Direction(entry & directionBits);
        if (at >= from && !(rightToLeftSeen && (locked || direction != QChar::DirL)))
            break;
        // Letters and numbers right to left for the run, and marks right
        // after them, which take their type.
        const bool endsRun =
            direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirAN ||
            direction == QChar::DirEN ||
            ((direction == QChar::DirNSM || direction == QChar::DirBN) && lastStrongEnd == at);
        switch (direction) {
        case QChar::DirL:
            hasTail = false;
            tailMayStart = outermost;
            runEndsStrong = true;
            lastStrongLeftToRight = true;
            break;
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
            // Where the tail may start, Read looks further.
            if (direction != QChar::DirAN && !hasTail && tailMayStart)
                goto done;
            rightToLeftSeen = true;
            hasRun = false;
            lastStrongEnd = at + 1;
            tailMayStart = false;
            lastStrongLeftToRight = false;
            break;
        case QChar::DirEN:
            lastStrongEnd = at + 1;
            tailMayStart = false;
            runEndsStrong = true;
            break;
        case QChar::DirNSM:
        case QChar::DirBN:
            tailMayStart = tailMayStart && outermost && lastStrongLeftToRight;
            break;
        default:
            tailMayStart = tailMayStart && outermost && lastStrongLeftToRight;
            runEndsStrong = false;
            break;
        }
        // The table holds no line separator among plain characters.
        afterSpace = direction == QChar::DirWS;
        content = content || direction != QChar::DirBN;
        const auto script = QChar::Script(entry >> scriptShift);
        if (script != QChar::Script_Common && script != QChar::Script_Inherited)
            lastScriptEntry = entry;
        // The characters after it with the same entry, the letters of a word
        // as a rule, change nothing more but where the last strong one ends;
        // only a cut could stop among them, from `from` on.
        const bool mayStop = !(rightToLeftSeen && (locked || direction != QChar::DirL));
        const qsizetype limit =
            mayStop ? std::max(at + 1, std::min(from, text_.size())) : text_.size();
        // Four at a time while all four match, then one by one. A long run,
        // a word of a script written without spaces, is passed over sixteen
        // at a time while its letters lie side by side in the table; their
        // block is found once for all the runs in it.
        const auto fourMatch = [&] {
            return at + 4 < limit &&
                   ((table[units[at + 1]] ^ entry) | (table[units[at + 2]] ^ entry) |
                    (table[units[at + 3]] ^ entry) | (table[units[at + 4]] ^ entry)) == 0;
        };
        const qsizetype runFrom = at;
        while (at - runFrom < longRun && fourMatch())
            at += 4;
        if (at - runFrom >= longRun) {
            if (units[at] < likeLow_ || units[at] > likeHigh_)
                std::tie(likeLow_, likeHigh_) = UnitsLike(table, units[at]);
            at = FirstOutside(units, at + 1, limit, likeLow_, likeHigh_) - 1;
            while (fourMatch())
                at += 4;
        }
        while (at + 1 < limit && table[units[at + 1]] == entry)
            ++at;
        if (endsRun)
            lastStrongEnd = at + 1;
        // Inside an embedding, once no tail can start, no plain character
        // can be a cut or start anything, and what the stretch of them sets
        // is what its last characters of each kind set: the stretch is run
        // through once, noting only which kinds it holds, and its end read
        // backwards. A text held open to its end is read that fast.
        if (!outermost && !tailMayStart && rightToLeftSeen) {
            const qsizetype stretch = at + 1;
            quint32 kinds = 0;
            // With no tail open, what the characters of the early scripts
            // hold matters only at the stretch's end, which is read
            // backwards: they are passed over sixteen at a time, and `kinds`
            // tells of the rest.
            const bool passEarlyScripts = !hasTail && EarlyScriptsArePlain();
            bool passed = false;
            for (++at;;) {
                if (passEarlyScripts) {
                    const qsizetype beyond = FirstBeyondEarlyScripts(units, at, text_.size());
                    passed = passed || beyond > at;
                    at = beyond;
                }
                // Four at a time while all four are plain, then one by one,
                // a few at a time between passes.
                const qsizetype until = std::min(text_.size(), at + 64);
                for (; at + 4 <= until; at += 4) {
                    const quint16 e0 = table[units[at]], e1 = table[units[at + 1]],
                                  e2 = table[units[at + 2]], e3 = table[units[at + 3]];
                    if (!(e0 & e1 & e2 & e3 & plainBit))
                        break;
                    kinds |= 1u << (e0 & directionBits) | 1u << (e1 & directionBits) |
                             1u << (e2 & directionBits) | 1u << (e3 & directionBits);
                }
                for (; at < until; ++at) {
                    const quint16 next = table[units[at]];
                    if (!(next & plainBit))
                        break;
                    kinds |= 1u << (next & directionBits);
                }
                if (at < until || at == text_.size())
                    break;
            }
            const auto kindAt = [&](qsizetype i) {
                return 1u << (table[units[i]] & directionBits);
            };
            constexpr quint32 leftToRight = 1u << QChar::DirL;
            constexpr quint32 number = 1u << QChar::DirEN;
            constexpr quint32 rightToLeft =
                1u << QChar::DirR | 1u << QChar::DirAL | 1u << QChar::DirAN;
            // Neither strong nor weak at a run's end: they leave it as it was.
            constexpr quint32 keepsEnd = rightToLeft | 1u << QChar::DirNSM | 1u << QChar::DirBN;
            // What was passed over sixteen at a time may all be soft hyphens.
            content = content || (kinds & ~(1u << QChar::DirBN));
            if (kinds & leftToRight)
                hasTail = false;
            if (kinds & rightToLeft)
                hasRun = false;
            if (at > stretch) {
                afterSpace = kindAt(at - 1) == 1u << QChar::DirWS;
                constexpr quint32 marks = 1u << QChar::DirNSM | 1u << QChar::DirBN;
                qsizetype i = at - 1;
                if (passed) {
                    // With no tail open, where the last strong one ends
                    // matters only where marks alone follow it.
                    while (i >= stretch && (kindAt(i) & marks))
                        --i;
                    if (i >= stretch && (kindAt(i) & (rightToLeft | number)))
                        lastStrongEnd = i + 1;
                } else if (kinds & (rightToLeft | number)) {
                    while (!(kindAt(i) & (rightToLeft | number)))
                        --i;
                    lastStrongEnd = i + 1;
                }
                while (lastStrongEnd >= stretch && lastStrongEnd < at &&
                       (kindAt(lastStrongEnd) & marks))
                    ++lastStrongEnd;
                if (passed || (kinds & ~keepsEnd)) {
                    for (i = at - 1; i >= stretch && (kindAt(i) & keepsEnd); --i) {
                    }
                    if (i >= stretch)
                        runEndsStrong = kindAt(i) & (leftToRight | number);
                }
                for (i = at - 1; i >= stretch; --i) {
                    const quint16 entry = table[units[i]];
                    const auto script = QChar::Script(entry >> scriptShift);
                    if (script != QChar::Script_Common && script != QChar::Script_Inherited) {
                        lastScriptEntry = entry;
                        break;
                    }
                }
            }
            break;
        }
    }
done:
    if (content)
        contentEnd_ = at;
    read_ = at;
    if (!hasTail)
        tailStart_.reset();
    tailMayStart_ = tailMayStart;
    rightToLeftSeen_ = rightToLeftSeen;
    if (!hasRun)
        runStart_.reset();
    runEndsStrong_ = runEndsStrong;
    lastStrongEnd_ = lastStrongEnd;
    afterSpace_ = afterSpace;
    lastStrongLeftToRight_ = lastStrongLeftToRight;
    if (lastScriptEntry)
        runScript_ = QChar::Script(lastScriptEntry >> scriptShift);
}

qsizetype CutFinder::RunCutFrom(qsizetype from) const
{
    if (broken_ || !runStart_ || !runEndsStrong_)
        return text_.size();
    for (qsizetype at = std::max(from, *runStart_ + 1); at < text_.size();) {
        qsizetype next;
        const char32_t c = At(at, &next);
        qsizetype before = at - 1;
        if (text_[before].isLowSurrogate() && before > 0 && text_[before - 1].isHighSurrogate())
            --before;
        qsizetype unused;
        const char32_t b = At(before, &unused);
        const QChar::Script scriptBefore = QChar::script(b);
        const QChar::Script script = QChar::script(c);
        const QChar::Script after =
            script == QChar::Script_Common || script == QChar::Script_Inherited ? scriptBefore
                                                                                : script;
        if (QChar::direction(b) == QChar::DirL && NeedsNoShaping(scriptBefore) &&
            NeedsNoShaping(after) && IsGraphemeBoundary(at))
            return at;
        at = next;
    }
    return text_.size();
}

bool CutFinder::IsSafeAt(qsizetype at, char32_t c)
{
    if (broken_ || at == 0)
        return false;
    if (rightToLeftSeen_ &&
        (QChar::direction(c) != QChar::DirL || !embeddings_.empty() || turning_[0] > 0))
        return false;
    // Brackets paired before the cut would be paired no more.
    if (rightToLeftSeen_ && outerPairClosed_) {
        if (!outerOverflow_)
            outerOverflow_ = FirstOuterOverflow(text_, outerRunStart_);
        if (*outerOverflow_ > at && *outerOverflow_ < text_.size())
            return false;
    }
    // Qt 6.4 joins the runs on either side of an embedding that held
    // nothing, but ends the one after it at an isolate initiator: with the
    // initiator after the cut, the neutrals after the embedding took the
    // paragraph's direction in the whole text and that of the letters
    // around them in the part before the cut.
    if (emptyClosedAt_) {
        const qsizetype initiator = NextIsolateInitiator(*emptyClosedAt_);
        if (initiator > at && initiator < text_.size())
            return false;
    }
    if (rightToLeftSeen_ && EndsInFormattingWhiteSpace(at))
        return false;
    const QChar::Script script = QChar::script(c);
    const QChar::Script after =
        script == QChar::Script_Common || script == QChar::Script_Inherited ? runScript_ : script;
    // Characters common to all scripts, digits, spaces and punctuation, take
    // the script of what follows them where nothing comes before: with no
    // script seen yet, what lies after the cut may still shape them.
    if (runScript_ == QChar::Script_Common || runScript_ == QChar::Script_Inherited ||
        runScript_ == QChar::Script_Unknown)
        return false;
    if (!afterSpace_ && !(NeedsNoShaping(runScript_) && NeedsNoShaping(after)))
        return false;
    return IsGraphemeBoundary(at);
}

// The first isolate initiator at or after `from`, or the end of the text.
// Asked for ever later places, it reads the text once.
qsizetype CutFinder::NextIsolateInitiator(qsizetype from)
{
    if (from >= isolateSearchedFrom_ && from <= nextIsolate_)
        return nextIsolate_;
    const auto initiator = std::find_if(text_.begin() + from, text_.end(), [](QChar c) {
        return c.unicode() >= 0x2066 && c.unicode() <= 0x2068;
    });
    isolateSearchedFrom_ = from;
    nextIsolate_ = initiator - text_.begin();
    return nextIsolate_;
}

// Whether white space and direction controls end the text before `at` with
// a control among them. At the end of the line they take the paragraph's
// level (L1), but in the whole text the spaces among them in an embedding or
// isolate keep its level; those outside every one are at the paragraph's
// level either way, before the left-to-right letter of a safe cut.
bool CutFinder::EndsInFormattingWhiteSpace(qsizetype at) const
{
    for (qsizetype i = at - 1; i >= 0; --i) {
        const QChar::Direction direction = text_[i].direction();
        if (IsEmbeddingControl(direction) || IsIsolateControl(direction))
            return true;
        if (direction != QChar::DirWS && direction != QChar::DirBN)
            return false;
    }
    return false;
}

// A boundary depends on the characters before it and the one after, but for
// runs of regional indicators and emoji joined by a zero width joiner, which
// reach back further; a cut is never needed just there.
bool CutFinder::IsGraphemeBoundary(qsizetype at) const
{
    if (at == 0)
        return true;
    qsizetype next;
    const char32_t c = At(at, &next);
    if (IsRegionalIndicator(c) || text_[at - 1].unicode() == zeroWidthJoiner)
        return false;
    qsizetype start = std::max<qsizetype>(0, at - 4);
    if (start > 0 && text_[start].isLowSurrogate())
        --start;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_.constData() + start,
                               next - start);
    finder.setPosition(at - start);
    return finder.isAtBoundary();
}

// Whether a letter joins onto the one at `at` from before it, over the marks
// between them; a long row of marks counts as joining.
bool CutFinder::JoinedFromBefore(qsizetype at) const
{
    constexpr int marksLooked = 32;
    for (int n = 0; at > 0 && n < marksLooked; ++n) {
        qsizetype start = at - 1;
        if (start > 0 && text_[start].isLowSurrogate() && text_[start - 1].isHighSurrogate())
            --start;
        qsizetype next;
        switch (QChar::joiningType(At(start, &next))) {
        case QChar::Joining_Transparent:
            at = start;
            continue;
        case QChar::Joining_Dual:
        case QChar::Joining_Left:
        case QChar::Joining_Causing:
            return true;
        default:
            return false;
        }
    }
    return at > 0;
}

bool CutFinder::IsTailCut(qsizetype at, char32_t c) const
{
    const QChar::Direction direction = QChar::direction(c);
    return (direction == QChar::DirR || direction == QChar::DirAL) && !JoinedFromBefore(at) &&
           IsGraphemeBoundary(at);
}

std::optional<CutFinder::Tail> CutFinder::TailBefore(qsizetype from, qsizetype cut) const
{
    if (endedTail_ && endedTail_->end >= from)
        return endedTail_;
    if (cut < text_.size() || broken_ || !tailStart_)
        return std::nullopt;
    return Tail{*tailStart_, lastStrongEnd_, text_.size()};
}

qsizetype CutFinder::TailCutFrom(const Tail &tail, qsizetype from) const
{
    // Characters common to all scripts before the run, with no letter
    // before them, take the script of the first letter after them: the
    // kept end must start with a letter of the one they take in the whole
    // text. A right-to-left mark is common to all; Qt counts a character of
    // no script as common too.
    QChar::Script runScript = QChar::Script_Common;
    for (qsizetype at = tail.start; at < tail.trailing;) {
        qsizetype next;
        const QChar::Script script = QChar::script(At(at, &next));
        if (script != QChar::Script_Common && script != QChar::Script_Inherited &&
            script != QChar::Script_Unknown) {
            runScript = script;
            break;
        }
        at = next;
    }
    if (from > 0 && from < text_.size() && text_[from].isLowSurrogate())
        ++from;
    for (qsizetype at = from; at < tail.trailing;) {
        qsizetype next;
        const char32_t c = At(at, &next);
        if (QChar::script(c) == runScript && IsTailCut(at, c))
            return at;
        at = next;
    }
    return tail.trailing;
}

// Called at a left-to-right letter outside any embedding: it ends the run.
// Only the first run to end after the cut asked for can be in view.
void CutFinder::NoteTailEnd()
{
    if (tailStart_ && embeddings_.empty() && read_ >= from_ &&
        (!endedTail_ || endedTail_->end < from_))
        endedTail_ = Tail{*tailStart_, lastStrongEnd_, read_};
}

void CutFinder::FollowTail(char32_t c, QChar::Direction direction)
{
    const bool outermost = embeddings_.empty();
    const bool overridden = !outermost && embeddings_.back().override != QChar::DirON;
    const bool mayStartBefore = tailMayStart_;
    const qsizetype end = read_ + (QChar::requiresSurrogates(c) ? 2 : 1);
    bool kept;
    bool neutral = false;
    switch (direction) {
    case QChar::DirR:
    case QChar::DirAL:
        if (!tailStart_ && tailMayStart_ && !overridden && openers_.back().empty() &&
            IsTailCut(read_, c))
            tailStart_ = read_;
        kept = true;
        lastStrongEnd_ = end;
        break;
    case QChar::DirAN:
    case QChar::DirEN:
        kept = true;
        lastStrongEnd_ = end;
        break;
    case QChar::DirNSM:
    case QChar::DirBN:
        // A mark takes the type of what comes before it: right after a
        // letter or number it is part of it.
        if (lastStrongEnd_ == read_)
            lastStrongEnd_ = end;
        kept = neutral = true;
        break;
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
        kept = neutral = true;
        break;
    case QChar::DirWS:
        kept = neutral = c != QChar::LineSeparator;
        break;
    case QChar::DirON:
        kept = neutral = !IsBracket(c);
        break;
    default:
        kept = false;
        break;
    }
    if (direction == QChar::DirL)
        NoteTailEnd();
    if (!kept || overridden)
        tailStart_.reset();
    // The run must start where what comes before it stays at the paragraph's
    // level, or else it would lie inside the run: after a left-to-right
    // letter, or the start of the text, and the neutrals after it; right
    // after a separator; right at the start of a right-to-left isolate in
    // the paragraph; or at the start of a right-to-left embedding where the
    // run could start. Neutrals between two right-to-left letters, or
    // between one and an embedding, which counts as right to left for them,
    // are right to left too, a separator among them or not.
    if (!(neutral && outermost && lastStrongLeftToRight_))
        tailMayStart_ = false;
    if (outermost &&
        (direction == QChar::DirL || direction == QChar::DirS || direction == QChar::DirB ||
         c == QChar::LineSeparator || direction == QChar::DirRLI || direction == QChar::DirFSI ||
         (direction == QChar::DirRLE && mayStartBefore)))
        tailMayStart_ = true;
    switch (direction) {
    case QChar::DirL:
        lastStrongLeftToRight_ = true;
        break;
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    // What an embedding or isolate leaves behind is not known here.
    case QChar::DirLRE:
    case QChar::DirRLE:
    case QChar::DirLRO:
    case QChar::DirRLO:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDF:
    case QChar::DirPDI:
        lastStrongLeftToRight_ = false;
        break;
    default:
        break;
    }
}

void CutFinder::FollowRun(char32_t c, QChar::Direction direction)
{
    if (read_ == *runStart_ && direction != QChar::DirL) {
        runStart_.reset();
        return;
    }
    switch (direction) {
    case QChar::DirL:
    case QChar::DirEN:
        runEndsStrong_ = true;
        return;
    case QChar::DirNSM:
    case QChar::DirBN:
        return;
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
        runEndsStrong_ = false;
        return;
    case QChar::DirWS:
    case QChar::DirON:
        runEndsStrong_ = false;
        if (c != QChar::LineSeparator && !IsBracket(c))
            return;
        break;
    default:
        break;
    }
    runStart_.reset();
}

void CutFinder::Read(char32_t c)
{
    const QChar::Direction direction = QChar::direction(c);
    // Qt 6.4 reorders right-to-left letters beyond the basic plane only in
    // a text that also holds a bidirectional character of the basic plane,
    // wherever it lies: a cut before that one would draw them left to right.
    if (QChar::requiresSurrogates(c) &&
        (direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirAN)) {
        broken_ = true;
        return;
    }
    // The algorithm leaves out boundary neutrals and embedding controls;
    // all else, isolate controls too, is what an embedding may hold.
    if (direction != QChar::DirBN && !IsEmbeddingControl(direction))
        contentEnd_ = read_ + 1;
    FollowTail(c, direction);
    if (runStart_)
        FollowRun(c, direction);
    // A line separator is white space too, but one the layout breaks at.
    afterSpace_ = direction == QChar::DirWS && c != QChar::LineSeparator;
    const QChar::Script script = QChar::script(c);
    if (script != QChar::Script_Common && script != QChar::Script_Inherited)
        runScript_ = script;
    const QChar::Direction override =
        embeddings_.empty() ? QChar::DirON : embeddings_.back().override;
    switch (direction) {
    case QChar::DirLRE:
    case QChar::DirRLE:
    case QChar::DirLRO:
    case QChar::DirRLO:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI: {
        // An embedding or isolate may hold the run left open to the end.
        if (!rightToLeftSeen_ && embeddings_.empty() && direction != QChar::DirLRO &&
            direction != QChar::DirRLO)
            runStart_ = read_ + 1;
        rightToLeftSeen_ = true;
        // What lies inside is not left to right as far as the brackets
        // before it know.
        DecideOpeners(false);
        if (qsizetype(embeddings_.size()) >= maxEmbeddingDepth) {
            broken_ = true;
            return;
        }
        const bool isolate =
            direction == QChar::DirLRI || direction == QChar::DirRLI || direction == QChar::DirFSI;
        const QChar::Direction overrides = direction == QChar::DirLRO   ? QChar::DirL
                                           : direction == QChar::DirRLO ? QChar::DirR
                                                                        : QChar::DirON;
        embeddings_.push_back({isolate, overrides, contentEnd_});
        if (isolate) {
            openers_.emplace_back();
            undecided_.push_back(0);
            turning_.push_back(0);
        }
        return;
    }
    case QChar::DirPDF:
        if (!embeddings_.empty() && !embeddings_.back().isolate) {
            const bool empty = contentEnd_ == embeddings_.back().contentAtOpen;
            if (empty)
                emptyClosedAt_ = read_;
            embeddings_.pop_back();
            // An embedding that held anything ends the paragraph's run
            // before it: the brackets after it are another run's.
            if (!empty && embeddings_.empty()) {
                outerRunStart_ = read_ + 1;
                outerPairClosed_ = false;
                outerOverflow_.reset();
            }
        }
        return;
    case QChar::DirPDI: {
        const auto isolate = std::find_if(embeddings_.rbegin(), embeddings_.rend(),
                                          [](const Embedding &e) { return e.isolate; });
        if (isolate == embeddings_.rend())
            return;
        embeddings_.erase(std::prev(isolate.base()), embeddings_.end());
        openers_.pop_back();
        undecided_.pop_back();
        turning_.pop_back();
        return;
    }
    default:
        break;
    }
    const QChar::Direction effective = override != QChar::DirON ? override : direction;
    switch (effective) {
    case QChar::DirL:
        DecideOpeners(true);
        break;
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
        rightToLeftSeen_ = true;
        DecideOpeners(false);
        break;
    case QChar::DirEN:
        // Left to right after a left-to-right letter, else right to left.
        DecideOpeners(false);
        break;
    case QChar::DirON:
        Bracket(c);
        break;
    default:
        break;
    }
}

void CutFinder::Bracket(char32_t c)
{
    if (!QChar::hasMirrored(c))
        return;
    std::vector<Opener> &open = openers_.back();
    switch (QChar::category(c)) {
    case QChar::Punctuation_Open:
        if (qsizetype(open.size()) >= maxOpenBrackets) {
            broken_ = true;
            return;
        }
        open.push_back({CloserOf(c), false, false});
        return;
    case QChar::Punctuation_Close: {
        const char32_t closer = CanonicalBracket(c);
        for (qsizetype i = qsizetype(open.size()) - 1; i >= 0; --i) {
            if (open[i].closer == closer) {
                outerPairClosed_ = outerPairClosed_ || embeddings_.empty();
                PopOpeners(i);
                return;
            }
        }
        return;
    }
    default:
        return;
    }
}

void CutFinder::DecideOpeners(bool leftToRight)
{
    std::vector<Opener> &open = openers_.back();
    for (qsizetype i = undecided_.back(); i < qsizetype(open.size()); ++i) {
        open[i].decided = true;
        open[i].leftToRight = leftToRight;
        if (!leftToRight)
            ++turning_.back();
    }
    undecided_.back() = open.size();
}

void CutFinder::PopOpeners(qsizetype keep)
{
    std::vector<Opener> &open = openers_.back();
    for (qsizetype i = keep; i < qsizetype(open.size()); ++i) {
        if (open[i].decided && !open[i].leftToRight)
            --turning_.back();
    }
    open.resize(keep);
    undecided_.back() = std::min(undecided_.back(), keep);
}
