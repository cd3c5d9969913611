// The recogniser of key, meter, tempo and pitch words: each row gives the
// text, the result outside and inside expression mode.

#include "Nvx4.ABC.DetectText.h"

#include <gtest/gtest.h>

namespace {

struct TDetectCase {
    const char16_t* Text;
    const char16_t* Result;
    const char16_t* ExpressionResult;
};

constexpr TDetectCase DetectCases[] = {
    // The samples of the dialog's list.
    {u"1=C 2/4", u"{1=C,2/4}", u"{1=C,2/4}"},
    {u"1=bE 2/4 3/4", u"{1=bE,2/4,3/4}", u"{1=bE,2/4,3/4}"},
    {u"2/4 3/4 4/4", u"{2/4,3/4,4/4}", u"{2/4,3/4,4/4}"},
    {u"1=#A 筒音作低音2", u"{1=#A} 筒音作{2d}", u"{1=#A} 筒音作{2d}"},
    {u"音域从低音3一直到高音5", u"音域从{3d}一直到{5g}", u"音域从{3d}一直到{5g}"},
    {u"转1=bB (前2=后3)", u"转{1=bB} (前{2}=后{3})", u"转{1=bB} (前2=后3)"},
    {u"A调转bB调", u"{1=A}转{1=bB}", u"{1=A}转{1=bB}"},
    {u"升4", u"{#4}", u"{#4}"},
    {u"高音降3", u"{b3g}", u"{b3g}"},
    {u"D调", u"{1=D}", u"{1=D}"},
    {u"降B调", u"{1=bB}", u"{1=bB}"},
    {u"每分钟120拍", u"{J=120}", u"{J=120}"},
    // Double octave words before the single ones.
    {u"倍高音1", u"{1gg}", u"{1gg}"},
    {u"倍低音b2", u"{b2dd}", u"{b2dd}"},
    {u"中音6 升C调", u"{6} {1=#C}", u"6 {1=#C}"},
    // Texts in codes stay as they are.
    {u"{1=#C,2/4}", u"{1=#C,2/4}", u"{1=#C,2/4}"},
    {u"{1=#C,2/4}; {J=110.0}  欢快地", u"{1=#C,2/4}; {J=110.0}  欢快地", u"{1=#C,2/4}; {J=110.0}  欢快地"},
    {u"{1=C} 或 {D}", u"{1=C} 或 {D}", u"{1=C} 或 D"},
    {u"{1=E} ( {F} )  {2/4}", u"{1=E} ( {F} )  {2/4}", u"{1=E} ( F )  {2/4}"},
    // Keys and key names are case-sensitive, meters are not.
    {u"1=c", u"{1}=c", u"1=c"},
    {u"bb调 12/8", u"{1=bB,12/8}", u"{1=bB,12/8}"},
    // Tempo marks: any case, 10 to 999, the first beats-per-minute phrase.
    {u"j=96; 每分钟72拍 稍快", u"{J=96}; {J=72} 稍快", u"{J=96}; {J=72} 稍快"},
    {u"J=5", u"J={5}", u"J=5"},
    {u"j.=60 每分钟拍 每分钟90拍", u"{J.=60} 每分钟拍 {J=90}", u"{J.=60} 每分钟拍 {J=90}"},
    {u"每分钟99999999999拍", u"每分钟99999999999拍", u"每分钟99999999999拍"},
    // Full-width signs; separators join and vanish only between meters.
    {u"１＝＃Ｆ", u"１=#Ｆ", u"１=#Ｆ"},
    {u"1＝＃F ,, 3/8", u"{1=#F,3/8}", u"{1=#F,3/8}"},
    {u"2/4, 稍快", u"{2/4}, 稍快", u"{2/4}, 稍快"},
    {u"", u"", u""},
    {u"{}", u"", u""},
};

TEST(DetectABCTextTest, TurnsWordsIntoCodes)
{
    for (const TDetectCase& c : DetectCases) {
        const QString text = QString::fromUtf16(c.Text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(DetectABCText(text, false), QString::fromUtf16(c.Result));
        EXPECT_EQ(DetectABCText(text, true), QString::fromUtf16(c.ExpressionResult));
    }
}

TEST(DetectABCTextTest, ARecognisedTextIsStable)
{
    for (const TDetectCase& c : DetectCases) {
        const QString once = DetectABCText(QString::fromUtf16(c.Text), false);
        EXPECT_EQ(DetectABCText(once, false), once) << once.toStdString();
    }
}

} // namespace
