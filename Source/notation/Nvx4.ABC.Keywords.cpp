/*
 * Holds the words of the notation and turns them into enum values and back. The link between word
 * and value is the position in a list: the parsers cast the index they find straight to the enum,
 * so a list and its enum must change together. The parsers set their outputs to defaults before
 * they look at the text, and a failed call leaves those defaults. Since a default can also be a
 * genuine result, callers have to test the returned bool.
 */
#include "Nvx4.ABC.Keywords.h"

const QStringList& ABC_FontUsageKeywords()
{
    static const QStringList list{
        "Core", "Default", "Intro", "Title", "SubTitle", "SubTitle2", "WordsByAndMusicBy",
        "KeyAndMeters", "Expression", "Lyric", "LyricPrefix", "LyricVerseIndex", "LyricExtra1", "LyricExtra2",
        "DrumPitch", "AuxInfo", "Text", "FangZi", "AttachText1", "AttachText2", "AttachText3", "AttachText4",
        "PartName", "Memo1", "Memo2", "Memo3", "Memo4", "WaterMark"};
    return list;
}

// Runs parallel to ABC_FontUsageKeywords, 28 entries in the same order; a font usage added to one
// list needs its name at the same place in the other.
const QStringList& ABC_FontUsageDisplayNames()
{
    static const QStringList list{
        "Core", "缺省", "引语", "曲名", "副标题", "副标题2", "词曲作者", "调号拍号", "速度表情", "歌词",
        "歌词前缀", "歌词段号", "歌词附加1", "歌词附加2", "锣鼓经", "辅助信息", "标准文字", "房子",
        "特殊文字1", "特殊文字2", "特殊文字3", "特殊文字4", "声部名称", "文本框1", "文本框2", "文本框3",
        "文本框4", "水印"};
    return list;
}

const QStringList& ABC_ContinueStyleKeywords()
{
    static const QStringList list{"Full", "Left", "Right"};
    return list;
}

// Two enums share this list. Entries 0 to 2 are the continue styles of the plain type, and from
// entry 3 on each word stands for a type of its own, at type value + 2.
const QStringList& ABC_FangZiKeywords()
{
    static const QStringList list{"Full", "Left", "Right", "RepeatNoCount", "DashedLine", "Line", "WaveLine"};
    return list;
}

const QStringList& ABC_ArticulationKeywords()
{
    // The words are converted once from the UTF-16 array, so the array alone decides their number
    // and order.
    static const QStringList list = [] {
        QStringList keywords;
        for (const char16_t* keyword : ArticulationKeywordTexts)
            keywords.append(QString::fromUtf16(keyword));
        return keywords;
    }();
    return list;
}

const QStringList& ABC_SectionNames()
{
    static const QStringList list{".Options", ".Fonts", ".Title", ".Voice", ".Words", ".Attachments", ".Page"};
    return list;
}

// Some words begin others, such as "Force-p" and "Force-ppp" or "DS1" and "DS12", so a match at a
// position must prefer the longest.
const QStringList& ABC_OftenKeywords()
{
    static const QStringList list{
        "HuanQi", "Repeat-DC", "Repeat-DS", "Repeat-Fine", "Repeat-Coda", "Repeat-Segno", "Force-ppp",
        "Force-pp", "Force-p", "Force-mp", "Force-mf", "Force-f", "Force-ff", "Force-fff", "DunYin", "ZhongYin",
        "BaoChiYin", "RenYiYanChang", "BoYin", "BoYin-down", "ChanYin", "YuanKuoHao-Left", "YuanKuoHao-Right",
        "GlideUp-Arc", "GlideDown-Arc", "GlideUp-Wave", "GlideDown-Wave", "FineUp", "FineDown", "ZhenYin",
        "WaveVert", "LineVert", "WaveHorz", "LineHorz", "Ring", "Circle", "rit", "DS1", "DS2", "Segno1",
        "Segno2", "DS3", "DS12", "DS13", "DS23", "Segno3", "Segno12", "Segno13", "Segno23"};
    return list;
}

// The last four repeat the first four with "_Hide", so a style and its hidden twin are 4 apart:
// "HuaKuoHao" is 1 and "HuaKuoHao_Hide" is 5.
const QStringList& ABC_BraceStyleKeywords()
{
    static const QStringList list{"ZhiKuoHao",      "HuaKuoHao",      "HuaKuoHao2",      "HuaKuoHao3",
                                  "ZhiKuoHao_Hide", "HuaKuoHao_Hide", "HuaKuoHao2_Hide", "HuaKuoHao3_Hide"};
    return list;
}

const QStringList& ABC_BraceDirectionKeywords()
{
    static const QStringList list{"Up", "Down", "Left", "Right"};
    return list;
}

// The italic styles follow the upright ones in the same order, 4 places later: "SubStyleZip" is 1,
// "SubStyleItalicZip" is 5.
const QStringList& ABC_NoteSubStyleKeywords()
{
    static const QStringList list{"SubStyleNormal",       "SubStyleZip",       "SubStyleSmallSize",
                                  "SubStyleGrace",        "SubStyleItalicNormal", "SubStyleItalicZip",
                                  "SubStyleItalicSmallSize", "SubStyleItalicGrace"};
    return list;
}

// ABC_ParseTempo casts the index to TNvx4TempoIsType. The closing "=" belongs to each form, so
// none is the beginning of another.
const QStringList& ABC_TempoForms()
{
    static const QStringList list{"J=", "J_=", "J.=", "J2=", "J2.="};
    return list;
}

// Channel n stands at index n + 4: "PlayModeAsCh1" at 5, "PlayModeAsCh16" at 20. "PlayModeAsDrum"
// takes the place of channel 10 at 14 and keeps the later ones in step.
const QStringList& ABC_AttachBranchPlayModeKeywords()
{
    static const QStringList list{
        "PlayModeAuto",   "PlayModeNo",     "PlayModeAsAccomp", "PlayModeAsPart",  "PlayModeAsDiff",
        "PlayModeAsCh1",  "PlayModeAsCh2",  "PlayModeAsCh3",    "PlayModeAsCh4",   "PlayModeAsCh5",
        "PlayModeAsCh6",  "PlayModeAsCh7",  "PlayModeAsCh8",    "PlayModeAsCh9",   "PlayModeAsDrum",
        "PlayModeAsCh11", "PlayModeAsCh12", "PlayModeAsCh13",   "PlayModeAsCh14",  "PlayModeAsCh15",
        "PlayModeAsCh16"};
    return list;
}

QString ABC_FangZiKeyword(TNvx4AttachFangZiType AType, TNvx4LineSymbolContinueStyle AStyle)
{
    const int index = AType == afztFangZi ? static_cast<int>(AStyle) : 2 + static_cast<int>(AType);
    // The inverse of ABC_ParseFangZiTypeAndStyle. The style counts only for afztFangZi; type value
    // 3 gives index 5, "Line". An index outside the list yields an empty string, because value()
    // checks the bounds.
    return ABC_FangZiKeywords().value(index);
}

// Each tag is exactly four characters with its colon, and the matcher compares just that many.
const QStringList& ABC_TextElementTags()
{
    static const QStringList list{"GAP:", "bny:", "wlv:", "wlh:", "slv:", "slh:", "glh:", "glv:", "rct:",
                                  "els:", "ovl:", "arc:", "ims:", "cnn:", "nwc:", "sct:", "lac:", "hpf:"};
    return list;
}

bool ABC_MatchTextElementTag(const QString& Text, const TQkRange& Range, TNvx4TextElementTag& Tag)
{
    Tag = tetGap;
    // Four characters for the tag and at least one after it; a tag alone is refused.
    if (!ABC_RangeIsValid(Text, Range) || Range.Length < 5)
        return false;
    const QStringList& tags = ABC_TextElementTags();
    for (int i = 0; i < tags.size(); ++i) {
        if (ABC_SameTextAtRange(Text, TQkRange::Create(Range.StartIndex, 4), tags[i])) {
            Tag = static_cast<TNvx4TextElementTag>(i);
            return true;
        }
    }
    return false;
}

// Sorts the keyword indexes into buckets by folded first character, so that MatchLongest compares
// only words that can fit. Indexes enter in ascending order, which keeps the list order within a
// bucket.
TNvx4KeywordsByFirstChar::TNvx4KeywordsByFirstChar(const QStringList& AKeywords)
    : FKeywords(AKeywords)
{
    for (int32_t i = 0; i < FKeywords.size(); ++i) {
        const char16_t first = FKeywords[i].isEmpty() ? 0 : FKeywords[i].front().unicode();
        // A keyword that starts outside ASCII goes into every bucket, since case folding may make
        // it equal to an ASCII letter. The lookup has to fold its character in the same way as
        // this line.
        for (size_t c = 0; c < FByFirstChar.size(); ++c)
            if (first >= 0x80 || ABC_FoldAsciiLetter(first) == c)
                FByFirstChar[c].push_back(i);
    }
}

bool TNvx4KeywordsByFirstChar::MatchLongest(const QString& Text, const TQkRange& Range, bool bNeedBlankAfter,
                                            int32_t& KeywordIndex, int32_t& EndIndex) const
{
    KeywordIndex = -1;
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    const char16_t first = Text[Range.StartIndex].unicode();
    // Case folding may bring another character to ASCII: the whole list is compared.
    if (first >= 0x80)
        return ABC_MatchLongestKeyword(Text, Range, FKeywords, true, bNeedBlankAfter, KeywordIndex, EndIndex);
    // A second character that differs from the keyword's, both ASCII,
    // rules the keyword out before the whole comparison.
    const char16_t second = Range.StartIndex + 1 < Text.size() ? Text[Range.StartIndex + 1].unicode() : 0;
    const auto secondDiffers = [second](const QString& AKeyword) {
        // 0 stands for "no second character" and rules nothing out, so one-letter keywords still
        // reach the full comparison.
        const char16_t k = AKeyword.size() > 1 ? AKeyword[1].unicode() : 0;
        return second != 0 && k != 0 && second < 0x80 && k < 0x80 && ABC_FoldAsciiLetter(second) != ABC_FoldAsciiLetter(k);
    };
    qsizetype bestLength = 0;
    // The strict comparison lets a longer word replace a shorter one, while equal lengths keep the
    // earlier entry. It also means that an empty keyword is never chosen.
    for (int32_t i : FByFirstChar[ABC_FoldAsciiLetter(first)])
        if (FKeywords[i].size() > bestLength && !secondDiffers(FKeywords[i]) &&
            ABC_MatchKeywordAt(Text, Range, FKeywords[i], true, bNeedBlankAfter)) {
            bestLength = FKeywords[i].size();
            KeywordIndex = i;
        }
    if (KeywordIndex < 0)
        return false;
    // The end index is inclusive: "Title" found at 10 ends at 14.
    EndIndex = Range.StartIndex + static_cast<int32_t>(bestLength) - 1;
    return true;
}

bool ABC_ParseFontUsage(const QString& Text, const TQkRange& Range, TNvx4FontUsage& FontUsage)
{
    FontUsage = fuDefault;
    // Every attachment line names a font usage.
    static const TNvx4KeywordsByFirstChar keywords(ABC_FontUsageKeywords());
    int32_t index = -1;
    int32_t end = -1;
    // The keyword has to stand at the start of the range and be followed by a blank, so a longer
    // word that merely begins with a font usage is not accepted.
    if (!keywords.MatchLongest(Text, Range, true, index, end))
        return false;
    FontUsage = static_cast<TNvx4FontUsage>(index);
    return true;
}

// The earliest keyword of the list inside the range; ties go to the earlier keyword.
static bool FindEarliestKeyword(const QString& Text, const TQkRange& Range, const QStringList& Keywords,
                                int32_t& Which, int32_t& EndIndex)
{
    EndIndex = -1;
    // The earliest position decides, not the length. In "DashedLine" the word "Line" occurs too,
    // but at offset 6, so "DashedLine" at offset 0 wins.
    const int32_t pos = ABC_FindFirstOfStrings(Text, Range, Keywords, Which);
    if (pos < 0)
        return false;
    EndIndex = Range.StartIndex + static_cast<int32_t>(Keywords[Which].size()) - 1;
    return true;
}

// The keyword may stand anywhere in the range, not just at its start. When there is none, Style is
// lscsFull, the same value "Full" gives.
bool ABC_ParseContinueStyle(const QString& Text, const TQkRange& Range, TNvx4LineSymbolContinueStyle& Style,
                            int32_t& EndIndex)
{
    Style = lscsFull;
    int32_t which = -1;
    if (!FindEarliestKeyword(Text, Range, ABC_ContinueStyleKeywords(), which, EndIndex))
        return false;
    Style = static_cast<TNvx4LineSymbolContinueStyle>(which);
    return true;
}

bool ABC_ParseFangZiTypeAndStyle(const QString& Text, const TQkRange& Range, TNvx4AttachFangZiType& FangZiType,
                                 TNvx4LineSymbolContinueStyle& Style, int32_t& EndIndex)
{
    FangZiType = afztFangZi;
    Style = lscsFull;
    int32_t which = -1;
    if (!FindEarliestKeyword(Text, Range, ABC_FangZiKeywords(), which, EndIndex))
        return false;
    // Only one output leaves its default. "Left" (1) sets the style and keeps the type at
    // afztFangZi; "WaveLine" (6) sets type value 4 and keeps the style at lscsFull.
    if (which < 3) {
        Style = static_cast<TNvx4LineSymbolContinueStyle>(which);
    } else {
        FangZiType = static_cast<TNvx4AttachFangZiType>(which - 2);
    }
    return true;
}

bool ABC_ParseTempo(const QString& Text, const TQkRange& Range, float& Tempo, TNvx4TempoIsType& TempoIsType,
                    int32_t& EndIndex)
{
    Tempo = 0;
    TempoIsType = tit4th;
    EndIndex = -1;
    // The shortest mark has four characters, "J=" and two digits, because the smallest tempo
    // accepted is 10.
    if (!ABC_RangeIsValid(Text, Range) || Range.Length <= 3)
        return false;
    int32_t which = -1;
    int32_t formEnd = -1;
    // Something must follow the "=", or the range for the number would be empty.
    if (!ABC_MatchLongestKeyword(Text, Range, ABC_TempoForms(), true, false, which, formEnd) ||
        formEnd >= Range.GetEndIndex())
        return false;
    float value = 0;
    int32_t end = -1;
    if (!ABC_ParseFloat(Text, TQkRange::Create2(formEnd + 1, Range.GetEndIndex()), value, end))
        return false;
    // Both bounds are accepted, and "J=9.5" is refused. The outputs are filled only after this
    // test: "J2.=60" at position 0 gives form index 4, tempo 60 and end index 5.
    if (value < 10 || value > 999)
        return false;
    Tempo = value;
    TempoIsType = static_cast<TNvx4TempoIsType>(which);
    EndIndex = end;
    return true;
}

bool ABC_ParseLineSpacingCoef(const QString& Text, const TQkRange& Range, float& Coef, int32_t& EndIndex)
{
    Coef = 1.0f;
    EndIndex = -1;
    static const QString keyword = QStringLiteral("LineSpacingCoef");
    // Case matters here and no blank is asked for, since the number follows directly, as in
    // "LineSpacingCoef1.5". The keyword has 15 characters, so the range needs at least 16.
    if (!ABC_MatchKeywordAt(Text, Range, keyword, false, false) || Range.Length <= keyword.size())
        return false;
    float value = 0;
    int32_t end = -1;
    if (!ABC_ParseFloat(Text, TQkRange::Create2(Range.StartIndex + static_cast<int32_t>(keyword.size()),
                                                Range.GetEndIndex()),
                        value, end))
        return false;
    Coef = value;
    EndIndex = Range.GetEndIndex();
    return true;
}
