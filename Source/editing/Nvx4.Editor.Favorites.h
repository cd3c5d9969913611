#pragma once
// The two palettes of favourites a user keeps: 36 favourite keys, each the
// text of one ".Attachments" item (an often-used mark, an extend symbol, a
// text ...) bound to one key of the keyboard, and 36 favourite drum pitches
// (a character of the gong-and-drum notation with an optional sound
// number). They are filled from the document, from a built-in demonstration
// set or from a text file in the program folder ("FavoriteKeys.txt",
// "DrumPitches.txt", UTF-16 LE with a byte-order mark and CR LF), and
// written back only when the user asks. A save goes through a temporary
// file, so a failed one leaves the previous file whole; it says nothing and
// the palette stays. Reading is bounded: at most 36 lines of a file of at
// most FavoritesFileMaxBytes. The float tool window shows both palettes;
// it is told of every change through the two change callbacks.
//
// The editor owns one TNvx4Favorites for its session; the model is passed
// to the operations that read the document. GUI thread only.

#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.PureNote.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class TNvx4SimpleBuffer;
struct TrecNvx4SectionItem_Attachments;

inline constexpr int32_t FavoriteItemCount = 36;
inline constexpr char FavoriteKeysFileName[] = "FavoriteKeys.txt";
inline constexpr char FavoriteDrumPitchesFileName[] = "DrumPitches.txt";
// Larger files are not palettes written by the program: they are not read.
inline constexpr qint64 FavoritesFileMaxBytes = 256 * 1024;

struct TrecNvx4FavoriteKeyItem {
    int32_t KeyCode = 0;
    QString ABCText;

    void SetToInvalid() { *this = TrecNvx4FavoriteKeyItem(); }
    bool IsInvalid() const { return KeyCode == 0 || ABCText.isEmpty(); }
};

struct TrecFavoriteDrumPitchItem {
    bool bValid = false;
    TrecNvx4DrumPitch DrumPitch;
    int32_t Voice = -1;

    void InitializeToInvalid();
    void InitializeToX();
    void InitializeToSmallX();
    void InitializeToStar();
    void InitializeToExternalChar(const QString& AChar);
    void InitializeToInternalChar(const QString& AChar);
    bool IsInvalid() const { return !bValid; }
    bool IsX() const { return bValid && DrumPitch.IsX(); }
    // A quarter note of this drum pitch.
    TrecNvx4PureNote ToPureNote() const;
    // "(空)", "节奏音符X", or the font, the character and the sound number.
    QString GetHint() const;
    // The file line "bValid, bUseCoreFont, characters, Voice".
    QString ToText() const;
    // Reads a file line; false (and the item InitializeToInvalid) when it
    // does not read.
    bool FromText(const QString& AText);
};

class TNvx4Favorites {
public:
    TNvx4Favorites();

    // Called after a palette changed, so its buttons are drawn again.
    std::function<void()> OnKeysChanged;
    std::function<void()> OnDrumPitchesChanged;

    // ---- Favourite keys ----
    // The key of slot AItemIndex: 1 .. 0, Q .. P, A .. L, Z .. M; 0 outside.
    static int32_t FavoriteKey_SlotKeyCode(int32_t AItemIndex);
    void FavoriteKey_Clear();
    void FavoriteKey_Init(bool bLoadFromFile);
    void FavoriteKey_InitForDemo();
    void FavoriteKey_LoadFromFile();
    // false when the file could not be written (nothing is said).
    bool FavoriteKey_SaveToFile() const;
    // Lines "key=text": a later line for the same key wins; lines that do
    // not name one of the 36 keys (or have no text) are ignored.
    void FavoriteKey_LoadFromStrings(const QStringList* AStrings);
    // The often-used marks, then the extend symbols of the model, each
    // kind of symbol once, into slots 0 on.
    void FavoriteKey_LoadFromCurrDoc(const TNvx4SimpleBuffer& AModel);
    TrecNvx4FavoriteKeyItem FavoriteKey_GetItemFromItemIndex(int32_t ItemIndex) const;
    bool FavoriteKey_SetItem(int32_t AItemIndex, const TrecNvx4FavoriteKeyItem& AItem);
    bool FavoriteKey_SetABCText(int32_t AItemIndex, const QString& AABCText);
    bool FavoriteKey_SetABCText_FromKeyCode(int32_t AKeyCode, const QString& AABCText);
    int32_t FavoriteKey_GetItemIndexFromKeyCode(int32_t AKeyCode) const;
    int32_t FavoriteKey_GetFirstEmptyItemIndex() const;
    bool FavoriteKey_ItemIsEmpty(int32_t ItemIndex) const;
    QString FavoriteKey_GetABCTextFromItemIndex(int32_t ItemIndex) const;
    QString FavoriteKey_GetKeyNameFromItemIndex(int32_t ItemIndex) const;
    // The display name of the slot's kind of symbol; empty for an empty
    // slot or a text that does not read.
    QString FavoriteKey_GetSymbolNameFromItemIndex(int32_t ItemIndex) const;
    // The ".Attachments" line of attach index AAttachments with the key of
    // slot AItemIndex; an invalid item for any other symbol.
    static TrecNvx4FavoriteKeyItem FavoriteKey_CreateItemFromAttachIndex(const TNvx4SimpleBuffer& AModel,
                                                                          int32_t AItemIndex, int32_t AAttachments);
    bool FavoriteKey_CopyAttachmentsSymbol(const TNvx4SimpleBuffer& AModel, int32_t AItemIndex, int32_t AAttachments);
    bool FavoriteKey_ExistsItemWithSameSymbol(const TrecNvx4FavoriteKeyItem& AItem) const;
    // Same kind; often-used marks of one type; extend symbols of one and the
    // same single character; false when either text does not read.
    static bool _FavoriteKey_SymbolIsSame(const QString& A, const QString& B);
    // The whole text read as one ".Attachments" item; false when it does not read.
    static bool _GetAttachmentsSectionItem_FromABCText(const QString& ABCText, TrecNvx4SectionItem_Attachments& AItem);

    // ---- Favourite drum pitches ----
    void FavoriteDrumPitch_Clear();
    void FavoriteDrumPitch_Init(bool bLoadFromFile);
    void FavoriteDrumPitch_InitForDemo();
    void FavoriteDrumPitch_LoadFromFile();
    bool FavoriteDrumPitch_SaveToFile() const;
    // Line i sets slot i.
    void FavoriteDrumPitch_LoadFromStrings(const QStringList* AStrings);
    // The drum characters of the model's notes appended, each once, until
    // the palette is full.
    void FavoriteDrumPitch_LoadFromCurrDoc(const TNvx4SimpleBuffer& AModel);
    // A copy; an InitializeToX item outside 0 .. 35.
    TrecFavoriteDrumPitchItem FavoriteDrumPitch_GetItem(int32_t AItemIndex) const;
    void FavoriteDrumPitch_SetItem(int32_t AItemIndex, const TrecFavoriteDrumPitchItem& AItem);
    void FavoriteDrumPitch_InitItem(int32_t AItemIndex);
    bool FavoriteDrumPitch_AppendItem(const TrecFavoriteDrumPitchItem& AItem);
    // One external (text font) or internal (core font) character appended;
    // the palette is drawn again when it found a slot.
    bool FavoriteDrumPitch_AppendItem_FromChar_External(const QString& AChar);
    bool FavoriteDrumPitch_AppendItem_FromChar_Internal(const QString& AChar);
    int32_t FavoriteDrumPitch_IndexOf(const TrecNvx4DrumPitch& ADrumPitch) const;
    bool FavoriteDrumPitch_ExistsChar_External(const QString& AChar) const;
    bool FavoriteDrumPitch_ExistsChar_Internal(const QString& AChar) const;
    // "#%.02d: %s" of the 1-based slot and the item's hint.
    QString FavoriteDrumPitch_GetHint(int32_t AItemIndex) const;

    // The palette commands 0 .. 5 of the float tool (demo set, clear, save,
    // load, from the document, small buttons); the caller runs 5 itself.
    // false for any other command.
    bool FavoriteKey_RunCommand(int32_t ACommand, const TNvx4SimpleBuffer* AModel);
    bool FavoriteDrumPitch_RunCommand(int32_t ACommand, const TNvx4SimpleBuffer* AModel);

private:
    void KeysChanged() const;
    void DrumPitchesChanged() const;
    // FavoriteDrumPitch_AppendItem, the buttons drawn again when it stored it.
    bool AppendDrumPitchAndNotify(const TrecFavoriteDrumPitchItem& AItem);

    std::array<TrecNvx4FavoriteKeyItem, FavoriteItemCount> FavoriteKeyItemArray;
    std::array<TrecFavoriteDrumPitchItem, FavoriteItemCount> FavoriteDrumPitchItemArray;
};

// The lines of a palette file: at most FavoriteItemCount, decoded as its
// byte-order mark says (UTF-8 without one); empty for a missing, unreadable
// or too large file.
QStringList Favorites_ReadFileLines(const QString& AFileName);
// The lines written as UTF-16 LE with a byte-order mark and CR LF through a
// temporary file; false (the old file untouched) when that failed.
bool Favorites_WriteFileLines(const QString& AFileName, const QStringList& ALines);
