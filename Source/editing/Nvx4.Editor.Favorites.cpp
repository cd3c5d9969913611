/*
 * Keeps two sets of palette slots, attachment texts bound to keys and drum pitches, and fills them
 * from built-in demo lines, from files in the program folder or from the symbols of a score. The
 * demo and the files share one path: clear the slots, gather lines, parse them. Key lines find
 * their slot by key code, so the codes set by clearing must be in place first, while drum lines go
 * by position. The loaders and plain setters are silent; the change callbacks are fired by the
 * palette commands and by the calls that add one symbol for the user.
 */
#include "Nvx4.Editor.Favorites.h"

#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.SectionAttachments.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.Symbol.Note.h"
#include "MyUtils.Windows.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <climits>

namespace {

// The slot keys in slot order: the digit row, then the three letter rows.
constexpr char SlotKeys[FavoriteItemCount + 1] = "1234567890QWERTYUIOPASDFGHJKLZXCVBNM";

// Lookups report failure as -1, which this test refuses, so their result can go straight into the
// setters and getters without a check in between.
bool ValidIndex(int32_t AIndex) { return AIndex >= 0 && AIndex < FavoriteItemCount; }

QString BooleanWord(bool AValue) { return AValue ? QStringLiteral("True") : QStringLiteral("False"); }

// "true" or "1", "false" or "0", in any letter case.
bool ReadBoolean(const QString& AText, bool& AValue)
{
    // The comma sets the output and then yields true for the return. Text that is neither word nor
    // digit leaves AValue as it was.
    if (AText == QLatin1String("1") || AText.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return AValue = true, true;
    if (AText == QLatin1String("0") || AText.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return AValue = false, true;
    return false;
}

// An optional "-" and decimal digits that fit in 32 bits.
bool ReadInteger(const QString& AText, int32_t& AValue)
{
    // The pattern turns away what toLongLong would accept, such as a leading "+" or blanks around
    // the number. Ten digits always fit in 64 bits, so the range test below sees the true value:
    // 4294967296 passes the pattern and fails there.
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]{1,10}$"));
    if (!pattern.match(AText).hasMatch())
        return false;
    const qlonglong value = AText.toLongLong();
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    AValue = static_cast<int32_t>(value);
    return true;
}

// Four upper-case hexadecimal digits of a code unit.
QString Hex4(char16_t AChar) { return QStringLiteral("%1").arg(uint32_t(AChar), 4, 16, QLatin1Char('0')).toUpper(); }

// Leads from the item type of the parsed text to the symbol type whose display name is wanted. A
// type without a case becomes sbstNone.
TNvx4SymbolType SymbolTypeOfItem(TNvx4SectionAttachmentsItemType AType)
{
    switch (AType) {
    case satitText: return sbstAttachText;
    case satitFangZi: return sbstAttachFangZi;
    case satitArc: return sbstAttachArc;
    case satitDynamic: return sbstAttachDynamic;
    case satitOften: return sbstAttachOften;
    case satitExtend: return sbstAttachExtend;
    case satitBranch: return sbstAttachBranch;
    case satitBrace: return sbstAttachBrace;
    default: return sbstNone;
    }
}

// An unknown program folder gives an empty name, which the reader answers with no lines and the
// writer with false. No separator is added between the two parts, so one of them has to bring it.
QString ProgramFile(const char* AName) { return GetProgramFolder().isEmpty() ? QString() : GetProgramFolder() + QLatin1String(AName); }

// The same form as FavoriteKey_SaveToFile writes: the key, an equals sign, the attachment text. A
// line that ends after the equals sign leaves its slot empty. Nothing compares the lines with each
// other, so T and U may hold the same text.
const char16_t* const DemoKeyLines[] = {
    u"1=Extend@7,2(0.00,-2.50) = {\\xF30A}",
    u"2=Extend@7,3(0.00,-2.50) = {\\xF30B}",
    u"3=Extend@7,4(0.00,-2.50) = {\\xF30C}",
    u"4=Extend@7,5(0.00,-2.50) = {\\xF30D}",
    u"5=Extend@7,6(0.00,-2.50) = {\\xF30E}",
    u"6=Extend@8,1(0.00,-3.50) = {\\xF304}",
    u"7=Extend@8,2(0.00,-3.50) = {\\xF305}",
    u"8=Extend@8,3(0.00,-2.50) = {\\xF508}",
    u"9=Extend@8,5(0.00,-2.50) = {\\xF509}",
    u"0=Extend@9,1(0.00,-2.50) = {\\xF50D}",
    u"Q=Extend@9,2(0.00,-2.50) = {\\xF50E}",
    u"W=Extend@9,3(0.00,-2.50) = {\\xF52C}",
    u"E=Extend@10,1(0.00,-2.50) = {\\xF52F}",
    u"R=Extend@6,2(0.00,-2.50) = {\\xF300}",
    u"T=Extend@6,3(0.00,-2.50) = {\\xF301}",
    u"Y=Extend@6,4(0.00,-2.50) = {\\xF302}",
    u"U=Extend@6,3(0.00,-2.50) = {\\xF301}",
    u"I=",
    u"O=Often@2,1(0.00,-1.70) = DunYin, {}, [], $FF000000, True",
    u"P=Often@2,2(0.00,-1.70) = RenYiYanChang, {}, [], $FF000000, True",
    u"A=Often@2,4(0.00,-1.70) = ZhongYin, {}, [], $FF000000, True",
    u"S=Often@3,1(0.00,-1.70) = Force-mf, {}, [], $FF000000, True",
    u"D=Often@3,2(0.00,2.00) = Force-mf, {}, [], $FF000000, True",
    u"F=Often@3,3(-0.07,-1.64) = Force-mf, {0.70, 0.70}, [], $FFFF00FF, False",
    u"G=Text@3,5(0.00,-2.00) = AttachText1, 渐慢, {0.80, 0.80}, [], $FF000000, True, False",
    u"H=Text@3,6(0.66,1.53) = AttachText1, 原速, {0.70, 0.70, False, False, Rotate-30}, [], $FF000000, True, False",
    u"J=Dynamic@4,1(0.50,-2.50) = 15.00, False, False, False, $FF000000, True",
    u"K=Dynamic@4,2(0.50,1.34) = 15.00, True, False, False, $FF000000, True",
    u"L=",
    u"Z=",
    u"X=Text@5,2(0.00,-2.00) = AttachText1, {cnn:[o5][7]}, {}, [], $FF000000, True, False",
    u"C=Text@5,4(0.00,-2.00) = AttachText1, {cnn:[frame1]bBm}, {0.80, 0.80, False, False, Rotate0}, [], $FFFF0000, False, False",
    u"V=",
    u"B=",
    u"N=",
    u"M=",
};

// The fields are those of TrecFavoriteDrumPitchItem::ToText: valid, core font, characters, voice.
// The place in the list is the slot. These 16 lines fill slots 0 to 15, and later slots stay as
// FavoriteDrumPitch_Clear left them. The empty characters of the first line stand for the cross
// character.
const char16_t* const DemoDrumLines[] = {
    u"True, False, , -1",   u"True, False, x, -1",   u"True, True, F523, -1", u"True, False, 冬, -1",
    u"True, False, 大, -1", u"True, False, B, -1",   u"True, False, T, -1",   u"True, False, S, -1",
    u"True, False, 工, -1", u"True, False, 尺, -1", u"True, True, F148, -1", u"True, True, F14B, -1",
    u"True, True, F14C, -1", u"True, True, F5CE, -1", u"True, True, F5CF, -1", u"True, True, F5D0, -1",
};

// The length is deduced from the array, so a line can be added to a demo table without a count to
// keep in step.
template <size_t N>
QStringList LinesOf(const char16_t* const (&ALines)[N])
{
    QStringList lines;
    for (const char16_t* line : ALines)
        lines << QString::fromUtf16(line);
    return lines;
}

} // namespace

// ===========================================================================
// Files
// ===========================================================================

QStringList Favorites_ReadFileLines(const QString& AFileName)
{
    QFile file(AFileName);
    // A file over the limit is ignored as a whole instead of being cut in the middle of a line.
    // Callers cannot tell a missing file from an empty one: both give no lines.
    if (AFileName.isEmpty() || file.size() > FavoritesFileMaxBytes || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(FavoritesFileMaxBytes);
    // The encoding is taken from the byte order mark that Favorites_WriteFileLines puts first. A
    // file without a recognizable mark is read as UTF-8.
    QStringDecoder decoder(QStringDecoder::encodingForData(bytes).value_or(QStringDecoder::Utf8),
                           QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    // The decoder is told to keep the mark as a character, so it is removed here. Left in place,
    // it would push the equals sign of the first key line from index 1 to index 2, and that line
    // would be skipped.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The pairs go first. Replacing single returns first would turn each pair into two line ends,
    // and the extra empty lines would shift the drum lines, which are matched by position.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A last line end leaves an empty piece behind it.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    // There is one line per slot, so lines beyond the slot count are dropped.
    return lines.mid(0, FavoriteItemCount);
}

bool Favorites_WriteFileLines(const QString& AFileName, const QStringList& ALines)
{
    if (AFileName.isEmpty())
        return false;
    // The mark written here is what lets the reader recognize UTF-16. All lines are joined and
    // encoded in one call, so it appears once, at the start of the file.
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QString text;
    for (const QString& line : ALines)
        text += line + QLatin1String("\r\n");
    return WriteWholeFile(AFileName, encoder.encode(text));
}

// ===========================================================================
// TrecFavoriteDrumPitchItem
// ===========================================================================

void TrecFavoriteDrumPitchItem::InitializeToInvalid()
{
    bValid = false;
    DrumPitch.SetToDefault();
    // A negative voice means that none is chosen. Real voices count from 0.
    Voice = -1;
}

void TrecFavoriteDrumPitchItem::InitializeToX()
{
    bValid = true;
    DrumPitch.InitiallizeToX();
    Voice = -1;
}

void TrecFavoriteDrumPitchItem::InitializeToSmallX()
{
    bValid = true;
    DrumPitch.InitiallizeToSmallX();
    Voice = -1;
}

// The same character in the core font as the third demo line, which spells it F523.
void TrecFavoriteDrumPitchItem::InitializeToStar() { InitializeToInternalChar(QString(QChar(0xF523))); }

void TrecFavoriteDrumPitchItem::InitializeToExternalChar(const QString& AChar)
{
    bValid = true;
    // Longer text is cut to MaxChars without a report. The ExistsChar methods make the same cut,
    // so a lookup with the full text still finds the shortened pitch.
    DrumPitch.Initiallize(AChar.left(TrecNvx4DrumPitch::MaxChars), false);
    Voice = -1;
}

void TrecFavoriteDrumPitchItem::InitializeToInternalChar(const QString& AChar)
{
    bValid = true;
    DrumPitch.Initiallize(AChar.left(TrecNvx4DrumPitch::MaxChars), true);
    Voice = -1;
}

TrecNvx4PureNote TrecFavoriteDrumPitchItem::ToPureNote() const
{
    TrecNvx4PureNote note;
    // Only the pitch goes into the note: the voice and the valid flag stay behind, and sd4th is
    // the same for every item.
    note.Initialize_ToDrumPitch(DrumPitch.DrumChar, DrumPitch.bUseCoreFont, sd4th);
    return note;
}

QString TrecFavoriteDrumPitchItem::GetHint() const
{
    if (IsInvalid())
        return QStringLiteral("(空)");
    if (IsX())
        return QStringLiteral("节奏音符X");
    const QString font = DrumPitch.bUseCoreFont ? QStringLiteral("内部锣鼓经") : QStringLiteral("外部锣鼓经");
    const QString chars = DrumPitch.bUseCoreFont ? QStringLiteral("Unicode=") + Hex4(DrumPitch.GetChar().unicode())
                                                 : DrumPitch.GetChars();
    // Shown counting from 1, so a stored voice 0 reads as 1 and 127 as 128. Without a voice the
    // hint still ends with its last comma and blank.
    const QString voice = Voice < 0 ? QString() : QStringLiteral("音色号：%1").arg(Voice + 1);
    return QStringLiteral("%1, %2, %3").arg(font, chars, voice);
}

QString TrecFavoriteDrumPitchItem::ToText() const
{
    // X is written with an empty characters field, which FromText reads back as the cross
    // character. A core font character is written as hexadecimal, since it may have no readable
    // form in a text file: the star becomes "True, True, F523, -1".
    QString chars;
    if (!DrumPitch.IsX())
        chars = DrumPitch.bUseCoreFont ? Hex4(DrumPitch.GetChar().unicode()) : DrumPitch.GetChars();
    return QStringLiteral("%1, %2, %3, %4")
        .arg(BooleanWord(bValid), BooleanWord(DrumPitch.bUseCoreFont), chars)
        .arg(Voice);
}

bool TrecFavoriteDrumPitchItem::FromText(const QString& AText)
{
    InitializeToX();
    QStringList fields = AText.split(QLatin1Char(','));
    for (QString& field : fields)
        field = field.trimmed();
    bool valid = false;
    bool coreFont = false;
    int32_t voice = -1;
    // The field count is tested first because the tests after it index the list. Fields beyond the
    // fourth are ignored. Voices up to 127 pass, as does any negative number, while 128 makes the
    // whole line unreadable.
    if (fields.size() < 4 || !ReadBoolean(fields[0], valid) || !ReadBoolean(fields[1], coreFont) ||
        !ReadInteger(fields[3], voice) || voice >= 128) {
        InitializeToInvalid();
        return false;
    }
    // Stays in force when the characters field is empty, whichever font the line names.
    QString chars = TrecNvx4DrumPitch::CrossChar();
    if (!fields[2].isEmpty() && coreFont) {
        bool ok = false;
        const uint code = fields[2].toUInt(&ok, 16);
        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]+$"));
        // toUInt alone would also take a prefix such as "0x", so the digits are checked
        // separately. The code has to fit one UTF-16 unit: F523 passes, 1F523 is refused.
        if (!ok || !hex.match(fields[2]).hasMatch() || code > 0xFFFF) {
            InitializeToInvalid();
            return false;
        }
        chars = QString(QChar(char16_t(code)));
    } else if (!fields[2].isEmpty()) {
        chars = fields[2].left(TrecNvx4DrumPitch::MaxChars);
    }
    // Reached only when every field could be read. The flag comes from the line itself, so a line
    // that starts with False returns true and still leaves an invalid item.
    bValid = valid;
    DrumPitch.Initiallize(chars, coreFont);
    Voice = voice;
    return true;
}

// ===========================================================================
// TNvx4Favorites: keys
// ===========================================================================

TNvx4Favorites::TNvx4Favorites()
{
    // Only the drum slots are prepared here. The key slots get their key codes from
    // FavoriteKey_Clear, so one of the calls that clear them has to come before a lookup by key.
    for (TrecFavoriteDrumPitchItem& item : FavoriteDrumPitchItemArray)
        item.InitializeToInvalid();
}

void TNvx4Favorites::KeysChanged() const
{
    if (OnKeysChanged)
        OnKeysChanged();
}

void TNvx4Favorites::DrumPitchesChanged() const
{
    if (OnDrumPitchesChanged)
        OnDrumPitchesChanged();
}

int32_t TNvx4Favorites::FavoriteKey_SlotKeyCode(int32_t AItemIndex)
{
    // The code is the character itself, upper case for letters: slot 0 gives 49 for "1", slot 9
    // the "0" and slot 10 gives 81 for "Q". Zero means that there is no such slot.
    return ValidIndex(AItemIndex) ? SlotKeys[AItemIndex] : 0;
}

void TNvx4Favorites::FavoriteKey_Clear()
{
    // Sets the key codes anew along with emptying the texts, because the loaders find their slots
    // by these codes.
    for (int32_t i = 0; i < FavoriteItemCount; ++i)
        FavoriteKeyItemArray[i] = {FavoriteKey_SlotKeyCode(i), QString()};
}

void TNvx4Favorites::FavoriteKey_Init(bool bLoadFromFile)
{
    FavoriteKey_Clear();
    if (bLoadFromFile)
        FavoriteKey_LoadFromFile();
}

void TNvx4Favorites::FavoriteKey_InitForDemo()
{
    FavoriteKey_Clear();
    const QStringList lines = LinesOf(DemoKeyLines);
    FavoriteKey_LoadFromStrings(&lines);
}

void TNvx4Favorites::FavoriteKey_LoadFromFile()
{
    // Clearing first means that a missing or unreadable file ends in empty slots, not in a mix
    // with the former contents.
    FavoriteKey_Clear();
    const QStringList lines = Favorites_ReadFileLines(ProgramFile(FavoriteKeysFileName));
    FavoriteKey_LoadFromStrings(&lines);
}

bool TNvx4Favorites::FavoriteKey_SaveToFile() const
{
    QStringList lines;
    // Empty slots are written too, as a key and an equals sign. The loader skips such lines, and
    // the file always has one line per slot.
    for (int32_t i = 0; i < FavoriteItemCount; ++i)
        lines << FavoriteKey_GetKeyNameFromItemIndex(i) + QLatin1Char('=') + FavoriteKeyItemArray[i].ABCText;
    return Favorites_WriteFileLines(ProgramFile(FavoriteKeysFileName), lines);
}

void TNvx4Favorites::FavoriteKey_LoadFromStrings(const QStringList* AStrings)
{
    if (!AStrings)
        return;
    for (const QString& line : *AStrings) {
        const qsizetype equal = line.indexOf(QLatin1Char('='));
        // Only the first equals sign counts, since the text holds one of its own:
        // "1=Extend@7,2(0.00,-2.50) = ..." splits into the key "1" and everything from index 2. A
        // key longer than one character or an empty text skips the line and leaves the slot as it
        // is, which is why the callers clear beforehand.
        if (equal != 1 || equal + 1 >= line.size())
            continue;
        // A character that is no slot key, a lower-case letter for instance, finds no slot and the
        // line is dropped. If a key occurs twice, the later line wins.
        FavoriteKey_SetABCText_FromKeyCode(line[0].unicode(), line.mid(equal + 1));
    }
}

TrecNvx4FavoriteKeyItem TNvx4Favorites::FavoriteKey_GetItemFromItemIndex(int32_t ItemIndex) const
{
    // An index out of range yields a default item, so the getters built on this one need no range
    // test of their own.
    return ValidIndex(ItemIndex) ? FavoriteKeyItemArray[ItemIndex] : TrecNvx4FavoriteKeyItem();
}

bool TNvx4Favorites::FavoriteKey_SetItem(int32_t AItemIndex, const TrecNvx4FavoriteKeyItem& AItem)
{
    if (!ValidIndex(AItemIndex))
        return false;
    // Replaces the key code along with the text. The item has to carry the code of this very slot,
    // as FavoriteKey_CreateItemFromAttachIndex provides it, or the key no longer finds the slot.
    // FavoriteKey_SetABCText leaves the code alone.
    FavoriteKeyItemArray[AItemIndex] = AItem;
    return true;
}

bool TNvx4Favorites::FavoriteKey_SetABCText(int32_t AItemIndex, const QString& AABCText)
{
    if (!ValidIndex(AItemIndex))
        return false;
    FavoriteKeyItemArray[AItemIndex].ABCText = AABCText;
    return true;
}

bool TNvx4Favorites::FavoriteKey_SetABCText_FromKeyCode(int32_t AKeyCode, const QString& AABCText)
{
    return FavoriteKey_SetABCText(FavoriteKey_GetItemIndexFromKeyCode(AKeyCode), AABCText);
}

int32_t TNvx4Favorites::FavoriteKey_GetItemIndexFromKeyCode(int32_t AKeyCode) const
{
    if (AKeyCode < 0)
        return -1;
    for (int32_t i = 0; i < FavoriteItemCount; ++i)
        if (FavoriteKeyItemArray[i].KeyCode == AKeyCode)
            return i;
    return -1;
}

int32_t TNvx4Favorites::FavoriteKey_GetFirstEmptyItemIndex() const
{
    for (int32_t i = 0; i < FavoriteItemCount; ++i)
        if (FavoriteKeyItemArray[i].IsInvalid())
            return i;
    return -1;
}

bool TNvx4Favorites::FavoriteKey_ItemIsEmpty(int32_t ItemIndex) const
{
    return FavoriteKey_GetItemFromItemIndex(ItemIndex).IsInvalid();
}

QString TNvx4Favorites::FavoriteKey_GetABCTextFromItemIndex(int32_t ItemIndex) const
{
    return FavoriteKey_GetItemFromItemIndex(ItemIndex).ABCText;
}

QString TNvx4Favorites::FavoriteKey_GetKeyNameFromItemIndex(int32_t ItemIndex) const
{
    const int32_t key = FavoriteKey_GetItemFromItemIndex(ItemIndex).KeyCode;
    return key > 0 ? QString(QChar(char16_t(key))) : QString();
}

QString TNvx4Favorites::FavoriteKey_GetSymbolNameFromItemIndex(int32_t ItemIndex) const
{
    TrecNvx4SectionItem_Attachments item;
    const QString text = FavoriteKey_GetABCTextFromItemIndex(ItemIndex);
    // The name is not stored but worked out from the text on each call. An empty or unreadable
    // text has no name.
    if (text.isEmpty() || !_GetAttachmentsSectionItem_FromABCText(text, item))
        return QString();
    return SymbolType_GetDisplayName(SymbolTypeOfItem(item.Header.aType));
}

TrecNvx4FavoriteKeyItem TNvx4Favorites::FavoriteKey_CreateItemFromAttachIndex(const TNvx4SimpleBuffer& AModel,
                                                                              int32_t AItemIndex, int32_t AAttachments)
{
    TrecNvx4FavoriteKeyItem item;
    if (!ValidIndex(AItemIndex) || !AModel.Attach_CheckIndex(AAttachments) || !AModel.Attach_IsAttachments(AAttachments))
        return item;
    // The symbol is taken as the piece of source text that describes it, copied verbatim. The
    // range must lie wholly inside the text: start 95 and length 10 in a text of 100 characters
    // ends at 105 and is refused, giving back the untouched item that callers test with IsInvalid.
    const TQkRange range = AModel.GetABCTextRangeFromAttachIndex(AAttachments, TGPPointF(0, 0));
    const QString& text = AModel.GetABCBuffer().GetABCText();
    if (range.StartIndex < 0 || range.Length <= 0 || range.StartIndex + range.Length > text.size())
        return item;
    item.ABCText = text.mid(range.StartIndex, range.Length);
    item.KeyCode = FavoriteKey_SlotKeyCode(AItemIndex);
    return item;
}

bool TNvx4Favorites::FavoriteKey_CopyAttachmentsSymbol(const TNvx4SimpleBuffer& AModel, int32_t AItemIndex,
                                                       int32_t AAttachments)
{
    // Built completely before the slot is touched, so a failure leaves the old favorite in place
    // and fires no callback. On success an occupied slot is overwritten without a question.
    const TrecNvx4FavoriteKeyItem item = FavoriteKey_CreateItemFromAttachIndex(AModel, AItemIndex, AAttachments);
    if (item.IsInvalid())
        return false;
    FavoriteKey_SetItem(AItemIndex, item);
    KeysChanged();
    return true;
}

bool TNvx4Favorites::FavoriteKey_ExistsItemWithSameSymbol(const TrecNvx4FavoriteKeyItem& AItem) const
{
    for (const TrecNvx4FavoriteKeyItem& slot : FavoriteKeyItemArray)
        if (!slot.IsInvalid() && _FavoriteKey_SymbolIsSame(slot.ABCText, AItem.ABCText))
            return true;
    return false;
}

// Decides whether two texts mean the same favorite, leaving out position, size and color. The demo
// lines S and D, both Force-mf at different places, count as one symbol. A text that cannot be
// parsed equals nothing.
bool TNvx4Favorites::_FavoriteKey_SymbolIsSame(const QString& A, const QString& B)
{
    TrecNvx4SectionItem_Attachments a;
    TrecNvx4SectionItem_Attachments b;
    if (!_GetAttachmentsSectionItem_FromABCText(A, a) || !_GetAttachmentsSectionItem_FromABCText(B, b) ||
        a.Header.aType != b.Header.aType)
        return false;
    if (a.Header.aType == satitOften)
        return a.Often.ItemType == b.Often.ItemType;
    if (a.Header.aType == satitExtend) {
        char16_t ca = 0;
        char16_t cb = 0;
        // Extend items are comparable only when each consists of a single character. Longer ones
        // never match, not even an identical text, so they are not filtered out as duplicates.
        return a.Extend.IsSingleChar(ca) && b.Extend.IsSingleChar(cb) && ca == cb;
    }
    return true;
}

bool TNvx4Favorites::_GetAttachmentsSectionItem_FromABCText(const QString& ABCText,
                                                            TrecNvx4SectionItem_Attachments& AItem)
{
    TrecNvx4SectiontItemWithParseInfo_Attachments parsed;
    int32_t endIndex = 0;
    if (ABCText.isEmpty() ||
        !ABC_Parse_AttachmentsItem(ABCText, TQkRange::Create(0, static_cast<int32_t>(ABCText.size())), parsed,
                                   endIndex)) {
        // The output is overwritten on failure as well, with the default of an extend item, so the
        // return value must be checked before the item is used.
        AItem.SetToDefaultForExtend();
        return false;
    }
    AItem = parsed.Value;
    return true;
}

void TNvx4Favorites::FavoriteKey_LoadFromCurrDoc(const TNvx4SimpleBuffer& AModel)
{
    FavoriteKey_Clear();
    int32_t p = 0;
    // Two passes over the marks put all sbstAttachOften symbols ahead of the sbstAttachExtend
    // ones. They share p, which moves on only when an item is stored: after three different marks
    // in the first pass, the second starts at slot 3. Duplicates therefore leave no gaps, and both
    // passes stop once the slots are full.
    for (const TNvx4SymbolType kind : {sbstAttachOften, sbstAttachExtend})
        for (int32_t attach = 0; attach < AModel.Attach_GetCount() && p < FavoriteItemCount; ++attach) {
            if (AModel.Attach_GetSymbolType(attach) != kind)
                continue;
            const TrecNvx4FavoriteKeyItem item = FavoriteKey_CreateItemFromAttachIndex(AModel, p, attach);
            if (!item.IsInvalid() && !FavoriteKey_ExistsItemWithSameSymbol(item))
                FavoriteKey_SetItem(p++, item);
        }
}

// ===========================================================================
// TNvx4Favorites: drum pitches
// ===========================================================================

void TNvx4Favorites::FavoriteDrumPitch_Clear()
{
    for (TrecFavoriteDrumPitchItem& item : FavoriteDrumPitchItemArray)
        item.InitializeToInvalid();
    // Cleared does not mean blank here: the first three slots get X, small x and the star, and
    // only the slots after them are free.
    FavoriteDrumPitchItemArray[0].InitializeToX();
    FavoriteDrumPitchItemArray[1].InitializeToSmallX();
    FavoriteDrumPitchItemArray[2].InitializeToStar();
}

void TNvx4Favorites::FavoriteDrumPitch_Init(bool bLoadFromFile)
{
    FavoriteDrumPitch_Clear();
    if (bLoadFromFile)
        FavoriteDrumPitch_LoadFromFile();
}

void TNvx4Favorites::FavoriteDrumPitch_InitForDemo()
{
    FavoriteDrumPitch_Clear();
    const QStringList lines = LinesOf(DemoDrumLines);
    FavoriteDrumPitch_LoadFromStrings(&lines);
}

void TNvx4Favorites::FavoriteDrumPitch_LoadFromFile()
{
    FavoriteDrumPitch_Clear();
    const QStringList lines = Favorites_ReadFileLines(ProgramFile(FavoriteDrumPitchesFileName));
    FavoriteDrumPitch_LoadFromStrings(&lines);
}

bool TNvx4Favorites::FavoriteDrumPitch_SaveToFile() const
{
    QStringList lines;
    for (const TrecFavoriteDrumPitchItem& item : FavoriteDrumPitchItemArray)
        lines << item.ToText();
    return Favorites_WriteFileLines(ProgramFile(FavoriteDrumPitchesFileName), lines);
}

void TNvx4Favorites::FavoriteDrumPitch_LoadFromStrings(const QStringList* AStrings)
{
    if (!AStrings)
        return;
    // A line belongs to the slot of the same number. An unreadable or blank line makes its slot
    // invalid without moving the lines after it. A list that is too short leaves the rest as
    // cleared, so a file of two lines still has the star in slot 2.
    for (int32_t i = 0; i < FavoriteItemCount && i < AStrings->size(); ++i)
        FavoriteDrumPitchItemArray[i].FromText(AStrings->at(i));
}

void TNvx4Favorites::FavoriteDrumPitch_LoadFromCurrDoc(const TNvx4SimpleBuffer& AModel)
{
    FavoriteDrumPitch_Clear();
    for (int32_t i = 0; i < AModel.Basic_GetCount(); ++i) {
        const auto* note = Symbol_As<TNvx4SymbolNote>(AModel.Basic_GetSymbol(i));
        if (!note || !note->GetMainNotePitch().IsDrum())
            continue;
        TrecFavoriteDrumPitchItem item;
        // Sets the item valid and without a voice. The next line then replaces only the pitch, so
        // the palette takes no voice from the score.
        item.InitializeToX();
        item.DrumPitch = note->GetMainNotePitch().DrumPitch;
        // Repeated pitches are passed over. The item is valid, so a failed append can only mean
        // that no slot is free, and reading the rest of the score would add nothing.
        if (FavoriteDrumPitch_IndexOf(item.DrumPitch) < 0 && !FavoriteDrumPitch_AppendItem(item))
            break;
    }
}

TrecFavoriteDrumPitchItem TNvx4Favorites::FavoriteDrumPitch_GetItem(int32_t AItemIndex) const
{
    if (ValidIndex(AItemIndex))
        return FavoriteDrumPitchItemArray[AItemIndex];
    // Out of range the answer is a usable X, not an empty item, so a caller cannot recognize a
    // wrong index by testing IsInvalid.
    TrecFavoriteDrumPitchItem item;
    item.InitializeToX();
    return item;
}

void TNvx4Favorites::FavoriteDrumPitch_SetItem(int32_t AItemIndex, const TrecFavoriteDrumPitchItem& AItem)
{
    if (ValidIndex(AItemIndex))
        FavoriteDrumPitchItemArray[AItemIndex] = AItem;
}

void TNvx4Favorites::FavoriteDrumPitch_InitItem(int32_t AItemIndex)
{
    TrecFavoriteDrumPitchItem item;
    item.InitializeToInvalid();
    FavoriteDrumPitch_SetItem(AItemIndex, item);
}

bool TNvx4Favorites::FavoriteDrumPitch_AppendItem(const TrecFavoriteDrumPitchItem& AItem)
{
    // Stored, an invalid item would leave its slot looking free, and the next append would
    // overwrite it while this call had reported success.
    if (AItem.IsInvalid())
        return false;
    for (TrecFavoriteDrumPitchItem& slot : FavoriteDrumPitchItemArray)
        if (slot.IsInvalid()) {
            // The first free slot is taken, so gaps left by FavoriteDrumPitch_InitItem are filled
            // before the end of the palette is reached.
            slot = AItem;
            return true;
        }
    return false;
}

bool TNvx4Favorites::FavoriteDrumPitch_AppendItem_FromChar_External(const QString& AChar)
{
    TrecFavoriteDrumPitchItem item;
    item.InitializeToExternalChar(AChar);
    return AppendDrumPitchAndNotify(item);
}

bool TNvx4Favorites::FavoriteDrumPitch_AppendItem_FromChar_Internal(const QString& AChar)
{
    TrecFavoriteDrumPitchItem item;
    item.InitializeToInternalChar(AChar);
    return AppendDrumPitchAndNotify(item);
}

bool TNvx4Favorites::AppendDrumPitchAndNotify(const TrecFavoriteDrumPitchItem& AItem)
{
    // The plain append stays silent, so that loading from a score does not fire the callback for
    // every pitch. This wrapper fires it once, and only if the item was stored. It does not look
    // for duplicates; the ExistsChar methods can be asked beforehand.
    if (!FavoriteDrumPitch_AppendItem(AItem))
        return false;
    DrumPitchesChanged();
    return true;
}

int32_t TNvx4Favorites::FavoriteDrumPitch_IndexOf(const TrecNvx4DrumPitch& ADrumPitch) const
{
    for (int32_t i = 0; i < FavoriteItemCount; ++i) {
        const TrecFavoriteDrumPitchItem& slot = FavoriteDrumPitchItemArray[i];
        if (slot.DrumPitch.GetChars() != ADrumPitch.GetChars())
            continue;
        // Equal characters are not enough: the same code in the core font and in an outside font
        // stands for two different pitches.
        const bool bothCore = slot.DrumPitch.bUseCoreFont && ADrumPitch.bUseCoreFont;
        const bool neitherCore = !slot.DrumPitch.bUseCoreFont && !ADrumPitch.bUseCoreFont;
        if ((slot.bValid && bothCore) || neitherCore)
            return i;
    }
    return -1;
}

bool TNvx4Favorites::FavoriteDrumPitch_ExistsChar_External(const QString& AChar) const
{
    TrecNvx4DrumPitch pitch;
    pitch.Initiallize(AChar.left(TrecNvx4DrumPitch::MaxChars), false);
    return FavoriteDrumPitch_IndexOf(pitch) >= 0;
}

bool TNvx4Favorites::FavoriteDrumPitch_ExistsChar_Internal(const QString& AChar) const
{
    TrecNvx4DrumPitch pitch;
    pitch.Initiallize(AChar.left(TrecNvx4DrumPitch::MaxChars), true);
    return FavoriteDrumPitch_IndexOf(pitch) >= 0;
}

QString TNvx4Favorites::FavoriteDrumPitch_GetHint(int32_t AItemIndex) const
{
    // Slots are numbered from 1 with two digits, so index 4 begins with "#05: ". The number is
    // inserted before the hint, which keeps a percent sign inside the hint from being taken for a
    // place marker.
    return QStringLiteral("#%1: %2").arg(AItemIndex + 1, 2, 10, QLatin1Char('0')).arg(FavoriteDrumPitch_GetItem(AItemIndex).GetHint());
}

// ===========================================================================
// Palette commands
// ===========================================================================

bool TNvx4Favorites::FavoriteKey_RunCommand(int32_t ACommand, const TNvx4SimpleBuffer* AModel)
{
    switch (ACommand) {
    case 0: FavoriteKey_InitForDemo(); break;
    case 1: FavoriteKey_Clear(); break;
    case 2: FavoriteKey_SaveToFile(); break;
    case 3: FavoriteKey_LoadFromFile(); break;
    case 4:
        if (AModel)
            FavoriteKey_LoadFromCurrDoc(*AModel);
        break;
    default: return false;
    }
    // Every known command ends here, saving included, and so does command 4 without a model, which
    // changes nothing. True only says that the number was known: the outcome of a save or load is
    // not passed on.
    KeysChanged();
    return true;
}

bool TNvx4Favorites::FavoriteDrumPitch_RunCommand(int32_t ACommand, const TNvx4SimpleBuffer* AModel)
{
    // The numbers mean the same as for the keys: demo, clear, save, load from the file, load from
    // the score. A number added to one palette should keep its meaning in the other.
    switch (ACommand) {
    case 0: FavoriteDrumPitch_InitForDemo(); break;
    case 1: FavoriteDrumPitch_Clear(); break;
    case 2: FavoriteDrumPitch_SaveToFile(); break;
    case 3: FavoriteDrumPitch_LoadFromFile(); break;
    case 4:
        if (AModel)
            FavoriteDrumPitch_LoadFromCurrDoc(*AModel);
        break;
    default: return false;
    }
    DrumPitchesChanged();
    return true;
}
