#pragma once
// The recogniser of everyday wording in title texts: users type a key, a
// meter, a tempo or a pitch in plain Chinese words ("D调", "每分钟120拍",
// "低音2") where the notation wants codes in braces ("{1=D}", "{J=120}",
// "{2d}"). DetectABCText normalises those words into codes, cuts the text
// into tokens (keys, meters, key names, tempo marks, pitches, separators,
// other text), joins a key with the meters that follow it and wraps each
// code in braces, leaving the other text as it is:
//
//     "D调 3/4"            ->  "{1=D,3/4}"
//     "1=#A 筒音作低音2"    ->  "{1=#A} 筒音作{2d}"
//     "每分钟72拍 稍快"      ->  "{J=72} 稍快"
//
// A text already in codes comes back the same. In expression mode (the
// tempo and expression line) plain digits are words, not pitches. The
// title-block editor checks its rows with it, and the text editors offer
// it through the auto-correct dialog. Pure text processing; no state.

#include <QString>

// The exchange record of the auto-correct dialog: the text the user had,
// the recognised one, and whether the text is a tempo and expression line.
struct TrecNvx5FormInfo_DetectABCText {
    QString ABCText_Old;
    QString ABCText_New;
    bool bForExpression = false;

    // Both texts empty, not an expression line.
    void SetToDefault() { *this = TrecNvx5FormInfo_DetectABCText(); }
};

// ABCText with its key, meter, tempo and pitch words turned into codes.
// Outside expression mode a text that reads as a key-and-meters text and
// already writes an alternative key as codes ("} ( {", "} 或 {") is
// returned unchanged.
QString DetectABCText(const QString& ABCText, bool bForExpression);
