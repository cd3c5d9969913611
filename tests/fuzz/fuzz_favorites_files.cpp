// area: editing
// Fuzz target: the readers of the two palette files of the program folder,
// "FavoriteKeys.txt" and "DrumPitches.txt". The input is both files. Any
// file loads without a crash or sanitizer report, and what a load gives
// saves and loads again to the same palettes.
#include "FuzzTarget.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Editor.Favorites.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

void WriteFile(const QString& APath, const QByteArray& ABytes)
{
    QFile file(APath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(ABytes);
}

QStringList PaletteTexts(const TNvx4Favorites& AFavorites)
{
    QStringList texts;
    for (int32_t i = 0; i < FavoriteItemCount; ++i)
        texts << AFavorites.FavoriteKey_GetABCTextFromItemIndex(i) << AFavorites.FavoriteDrumPitch_GetItem(i).ToText()
              << AFavorites.FavoriteDrumPitch_GetHint(i);
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    static QTemporaryDir dir;
    SetProgramFolder(dir.path());
    const QByteArray bytes(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize));
    WriteFile(GetProgramFolder() + QLatin1String(FavoriteKeysFileName), bytes);
    WriteFile(GetProgramFolder() + QLatin1String(FavoriteDrumPitchesFileName), bytes);
    TNvx4Favorites loaded;
    loaded.FavoriteKey_Init(true);
    loaded.FavoriteDrumPitch_Init(true);
    for (int32_t i = 0; i < FavoriteItemCount; ++i)
        loaded.FavoriteKey_GetSymbolNameFromItemIndex(i);
    // What was read, written and read again, then written once more, stays.
    FUZZ_CHECK(loaded.FavoriteKey_SaveToFile() && loaded.FavoriteDrumPitch_SaveToFile(), QStringLiteral("save"));
    TNvx4Favorites again;
    again.FavoriteKey_Init(true);
    again.FavoriteDrumPitch_Init(true);
    FUZZ_CHECK(again.FavoriteKey_SaveToFile() && again.FavoriteDrumPitch_SaveToFile(), QStringLiteral("save"));
    TNvx4Favorites third;
    third.FavoriteKey_Init(true);
    third.FavoriteDrumPitch_Init(true);
    FUZZ_CHECK(PaletteTexts(third) == PaletteTexts(again), QString::fromLatin1(bytes.left(64).toHex()));
    return 0;
}
