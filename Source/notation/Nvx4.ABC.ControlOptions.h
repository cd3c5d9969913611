#pragma once
// The control options that every basic symbol of a voice (note, barline,
// accompaniment marker, meter, text, return) may carry in its text as a
// group "{C:...}": a locked advance-width coefficient with the locked
// spacing of the note's right lines, what of the symbol stays visible, and
// how its underlines join the neighbours'. They live here, below the symbol
// classes, because both the score text and the symbols use them.

#include "MyUtils.Range.h"
#include "Nvx4.Basic.Types.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// What of a symbol is hidden; each keyword names what stays visible.
enum TNvx4SymbolHideLevel : uint8_t {
    shlNone,
    shlAll,
    shlDurationExclude,
    shlDigitOnly,
    shlDurationExclude2,
    shlDigitOnly2,
    shlNote,
    shlOther
};
constexpr int SymbolHideLevelCount = shlOther + 1;

enum TNvx4UnderlineConnectType : uint8_t { ulctAuto, ulctAlwaysConnect, ulctAlwaysUnconnect };
constexpr int UnderlineConnectTypeCount = ulctAlwaysUnconnect + 1;

// "All", "None", "UnderlineOnly", ..., indexed by TNvx4SymbolHideLevel.
const QStringList& ABC_SymbolHideLevelKeywords();
// "Auto", "Connect", "Unconnect", indexed by TNvx4UnderlineConnectType.
const QStringList& ABC_UnderlineConnectTypeKeywords();

QString SymbolHideLevel_ToABCText(TNvx4SymbolHideLevel AHideLevel);
QString UnderlineConnectType_ToABCText(TNvx4UnderlineConnectType AType);
// The longest keyword at the start of the range, any case, no word-end test.
bool ABC_ParseSymbolHideLevel(const QString& Text, const TQkRange& Range, TNvx4SymbolHideLevel& AHideLevel,
                              int32_t& EndIndex);
bool ABC_ParseUnderlineConnectType(const QString& Text, const TQkRange& Range, TNvx4UnderlineConnectType& AType,
                                   int32_t& EndIndex);

// The advance-width coefficient of a symbol: 0 lets the layout space it,
// anything else locks it. Entry 0 of the right-line spacing not 0 locks the
// spacing of the note's right lines to these seven values.
struct TrecNvx4SymbolControlOptions_AWCoef {
    float AWCoef = 0;
    TRightLineSpacingCoefArray RightLineSpacingCoefArray{};

    void SetToDefault() { InitializeToAuto(); }
    void InitializeToAuto() { Unlock(); }
    void InitializeToLock(float AAWCoef) { AWCoef = AAWCoef; }
    void LockTo(float NewAWCoef) { AWCoef = NewAWCoef; }
    void Unlock();
    void UnlockAWCoef() { AWCoef = 0; }
    void UnlockRightLineSpacing() { RightLineSpacingCoefArray.fill(0); }
    bool AWCoefIsLocked() const { return AWCoef != 0; }
    bool RightLineSpacingCoefIsLocked() const { return RightLineSpacingCoefArray[0] != 0; }
    bool IsDefault() const { return !AWCoefIsLocked() && !RightLineSpacingCoefIsLocked(); }
    // 0 unlocks everything; a locked spacing scales with the coefficient.
    void ChangeAWCoef(float Value);
    // "0", "1.500" or "2.000(0.500,0.500,0,0,0,0,0)".
    QString ToABCText() const;
    // The same text appended to AText.
    void AppendABCText(QString& AText) const;
    bool operator==(const TrecNvx4SymbolControlOptions_AWCoef&) const = default;
};

struct TrecNvx4SymbolControlOptions {
    TrecNvx4SymbolControlOptions_AWCoef AWCoef;
    TNvx4SymbolHideLevel HideLevel = shlNone;
    TNvx4UnderlineConnectType UnderlineConnectType = ulctAuto;

    void SetToDefault() { *this = TrecNvx4SymbolControlOptions(); }
    bool AWCoefIsLocked() const { return AWCoef.AWCoefIsLocked(); }
    bool RightLineSpacingCoefIsLocked() const { return AWCoef.RightLineSpacingCoefIsLocked(); }
    TNvx4SymbolHideLevel GetHideLevel() const { return HideLevel; }
    void SetHideLevel(TNvx4SymbolHideLevel AHideLevel) { HideLevel = AHideLevel; }
    bool IsDefault_AWCoef() const { return AWCoef.IsDefault(); }
    bool IsDefault_DisplayElement() const { return HideLevel == shlNone; }
    bool IsDefault_UnderlineConnect() const { return UnderlineConnectType == ulctAuto; }
    bool IsDefault_DisplayElement_UnderlineConnect() const
    {
        return IsDefault_DisplayElement() && IsDefault_UnderlineConnect();
    }
    bool IsDefault_All() const { return IsDefault_AWCoef() && IsDefault_DisplayElement_UnderlineConnect(); }
    // Empty when all is default, else "{C:aw}", "{C:aw,hide}" or "{C:aw,hide,connect}".
    QString ToABCText() const;
    bool operator==(const TrecNvx4SymbolControlOptions&) const = default;
};
