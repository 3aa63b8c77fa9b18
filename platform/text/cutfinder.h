// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QStringView>

#include <optional>
#include <vector>

// Finds where a line of text, laid out left to right, may be cut so that the
// part before the cut, shaped alone, shows exactly what the whole text shows
// from its start up to the cut.
//
// The rule. A cut at P is safe when both of these hold:
// - Nothing after P changes the order or the levels of what comes before it.
//   Either what comes before P holds no right-to-left letter, Arabic digit or
//   explicit direction control: then the bidirectional algorithm leaves all
//   of it at the paragraph's left-to-right level, whatever follows. Or P
//   starts a left-to-right letter with no embedding, override or isolate open
//   and no bracket open that a later closing bracket could pair with and turn
//   the other way (an open bracket followed by a left-to-right letter is
//   left-to-right paired or not): the letter at P stops every rule that looks
//   ahead (the numbers' separators and terminators, the neutrals between two
//   strong types), so the levels before P are those of the whole text, and P
//   at the paragraph's level keeps every run that reverses on one side of it.
// - Nothing after P changes the glyphs before it: P is a grapheme boundary,
//   and either both sides are in scripts drawn without shaping or a space
//   comes before P, where no shaping joins across.
// A stack overflowing its limit, of embeddings or of brackets, leaves no safe
// cut after it. The brackets' stack overflowing in the paragraph's run
// (outside every isolate, up to an embedding that holds anything) leaves
// none before it in that run either, where a right-to-left letter and a
// closed pair come before the cut: the algorithm then pairs none of the
// run's brackets. A right-to-left letter beyond the basic plane leaves no
// safe cut after it, as Qt reorders it or not as the text after the cut
// decides. An embedding that held nothing but boundary neutrals leaves none
// before the first isolate initiator after it, where Qt ends the run it
// joined across the embedding. White space and direction controls right
// before a cut, a control among them, make it unsafe: at the end of the
// part before the cut they take the paragraph's level (L1).
//
// Where an embedding or isolate opened in a paragraph with nothing right to
// left before it stays open to the end of the text, and all it holds is one
// left-to-right run (it starts and ends with a left-to-right letter or
// number, with nothing but those, marks and neutrals other than brackets,
// tabs and separators in between), all it holds lies at one left-to-right
// level, read in order after what comes before it. A cut is then safe
// wherever a left-to-right letter comes before it and the glyphs cannot
// change across it, as above: the part before the cut is laid out as in the
// whole text and the rest follows it on the right. Only the end of the text
// can tell, so the text is read to its end.
//
// Where a right-to-left run reaches the end of the text, or is ended by a
// left-to-right letter outside any embedding, no cut inside it is safe, but
// its end is what shows first, at the run's start: the run reads from right
// to left. Its middle may then be left out instead, from its first
// letter S to a later letter T, when nothing before S lies in the run (S
// follows a left-to-right letter, or the start of the text, and neutrals;
// or follows a separator right before it; or starts a right-to-left isolate
// in the paragraph, or an embedding there where a letter could start the
// run: neutrals between a right-to-left letter and an embedding take the
// direction of both and join the run), when the run holds nothing but
// right-to-left letters, numbers, neutrals and marks (no left-to-right letter, bracket,
// tab, line or paragraph separator or direction control), and both S and T
// are right-to-left letters at grapheme boundaries with no letter joining
// onto them from before, and T is of the script of the run's first letter
// that has one (characters common to all scripts at the text's start take
// the script of the first letter after them). Every rule of the algorithm then sees the same
// strong letter on either side of the gap, so the levels of what is kept
// stay those of the whole text, and what is left out lay to the right of the
// kept end of the run, out of view once that end reaches past the edge.
// What follows the run is kept up to the next safe cut, where the shortened
// text may be cut as the whole one is: the gap held nothing the rule reads.
//
// The neutrals after the run's last letter or number (spaces, separators,
// terminators, marks and other neutrals but brackets) lie to its right on
// screen too, and may be left out from any space among them on. Between a
// right-to-left type and the left-to-right letter or the end of the
// paragraph after them they take the paragraph's level (N2) with or
// without those left out. Nothing else reads them: no number follows among
// them, so no separator or terminator turns into one (W4, W5), there is no
// bracket among them to pair (N0), and a space left at the end of the line
// takes the paragraph's level (L1) as it did. The space keeps the glyphs
// before it as they were.
class CutFinder
{
public:
    explicit CutFinder(QStringView text);

    // The first safe cut at or after `from`, or the end of the text. Calls
    // ask for ever later cuts, and the text is read once, up to the last one.
    qsizetype SafeCutFrom(qsizetype from);

    // A right-to-left run whose middle may be left out.
    struct Tail
    {
        qsizetype start;
        // Where the neutrals after its last letter or number start: at the
        // paragraph's level they follow the run on screen.
        qsizetype trailing;
        // Where those neutrals end: at the left-to-right letter that ends
        // the run, or at the end of the text.
        qsizetype end;
    };
    // Once SafeCutFrom(from) has returned `cut`: the first run ended by a
    // left-to-right letter at or after `from`, or else, where `cut` is the
    // end of the text, the run reaching it.
    std::optional<Tail> TailBefore(qsizetype from, qsizetype cut) const;
    // The first letter in [from, tail.trailing) where the kept end of the
    // run may start, or tail.trailing.
    qsizetype TailCutFrom(const Tail &tail, qsizetype from) const;

private:
    struct Opener
    {
        char32_t closer;
        // Whether the first strong type after it is left to right; unknown
        // until one comes.
        bool decided;
        bool leftToRight;
    };
    struct Embedding
    {
        bool isolate;
        QChar::Direction override; // DirON for none
        // Where the content read ended as it opened.
        qsizetype contentAtOpen;
    };

    char32_t At(qsizetype i, qsizetype *next) const;
    void ReadPlain(qsizetype from);
    qsizetype RunCutFrom(qsizetype from) const;
    bool IsSafeAt(qsizetype at, char32_t c);
    qsizetype NextIsolateInitiator(qsizetype from);
    bool EndsInFormattingWhiteSpace(qsizetype at) const;
    bool IsGraphemeBoundary(qsizetype at) const;
    bool IsTailCut(qsizetype at, char32_t c) const;
    bool JoinedFromBefore(qsizetype at) const;
    void Read(char32_t c);
    void FollowTail(char32_t c, QChar::Direction direction);
    void NoteTailEnd();
    void FollowRun(char32_t c, QChar::Direction direction);
    void Bracket(char32_t c);
    void DecideOpeners(bool leftToRight);
    void PopOpeners(qsizetype keep);

    QStringView text_;
    qsizetype read_ = 0;
    bool broken_ = false;
    bool rightToLeftSeen_ = false;
    QChar::Script runScript_ = QChar::Script_Common;
    bool afterSpace_ = false;
    qsizetype from_ = 0;
    std::optional<qsizetype> tailStart_;
    std::optional<Tail> endedTail_;
    bool tailMayStart_ = true;
    // Whether the last strong type read is left to right, as the text's
    // start is; numbers take the type of the letter before them.
    bool lastStrongLeftToRight_ = true;
    qsizetype lastStrongEnd_ = 0;
    // Where the left-to-right run left open to the end starts, while the
    // text read holds one, and whether it ends with a letter or number.
    std::optional<qsizetype> runStart_;
    bool runEndsStrong_ = false;
    std::vector<Embedding> embeddings_;
    // One stack of open brackets for each isolate open, the outermost first:
    // brackets pair only within their isolating run sequence.
    std::vector<std::vector<Opener>> openers_{1};
    std::vector<qsizetype> undecided_{0};
    std::vector<qsizetype> turning_{0};
    // Where the paragraph's run being read starts, after the last embedding
    // that held anything; whether a pair of brackets outside every isolate
    // and embedding has closed in it, and where the stack of those first
    // overflows, once asked.
    qsizetype outerRunStart_ = 0;
    bool outerPairClosed_ = false;
    std::optional<qsizetype> outerOverflow_;
    // Where the characters read that are neither boundary neutrals nor
    // embedding controls end, where the last embedding that held none of
    // them closed, and the first isolate initiator after a place asked for.
    qsizetype contentEnd_ = 0;
    std::optional<qsizetype> emptyClosedAt_;
    qsizetype isolateSearchedFrom_ = -1;
    qsizetype nextIsolate_ = -1;
    // The last block of units with one entry in the table a long run was
    // passed over in; none at first.
    char16_t likeLow_ = 1;
    char16_t likeHigh_ = 0;
};
