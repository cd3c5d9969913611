#pragma once
// For the tests of attached texts and extension items: their records from
// a text, from the defaults of the current options.

#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.SymbolAttachExtendRecord.h"
#include "Nvx4.ABC.SymbolAttachTextRecord.h"

#include <QString>

// An attached text of the escaped text AText_ABC.
inline TrecNvx4SymbolAttachText AttachTextOf(const QString& AText_ABC)
{
    TrecNvx4SymbolAttachText rec;
    rec.SetToDefault();
    rec.SetABCText(AText_ABC);
    return rec;
}

// An extension item of the item list AText_ABC.
inline TrecNvx4SymbolAttachExtend AttachExtendOf(const QString& AText_ABC)
{
    TrecNvx4SymbolAttachExtend rec;
    rec.SetToDefault();
    rec.SetABCTextFromEscapedText(AText_ABC);
    return rec;
}

// The item list of one glyph: "{" the character escaped "}".
inline QString AttachExtendGlyph(char16_t AUnicode)
{
    return u'{' + ABC_EscapeText(QString(QChar(AUnicode)), true) + u'}';
}
