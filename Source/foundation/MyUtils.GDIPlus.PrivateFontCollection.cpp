/*
 * Collects fonts in one growing list. Resource files are read into bytes and handed to the memory
 * route, so both kinds are parsed, stored and numbered by the same code.
 */
#include "MyUtils.GDIPlus.PrivateFontCollection.h"

#include "MyUtils.Windows.h"

int32_t TQkGDIPlusPrivateFontCollection::AddResouceFile(const QString& ResourceID)
{
    if (ResourceID.isEmpty())
        return -1;
    const QString path = ResourceID.startsWith(u':') ? ResourceID : QStringLiteral(":/") + ResourceID;
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes))
        return -1;
    return AddMemoryFont(bytes, ResourceID);
}

int32_t TQkGDIPlusPrivateFontCollection::AddMemoryFont(const QByteArray& AData, const QString& AFileName)
{
    // The family keeps its own (shared) copy of the bytes for as long as it lives.
    const IGPFontFamily family = TGPFontFamily::FromFontData(AData);
    if (!family)
        return -1;
    PrivateFontInfoArray.push_back({AFileName, family, family->GetFamilyName()});
    // Items are appended at the end, so the new index is the count minus one: 0 for the first
    // font.
    return GetFontCount() - 1;
}

TQkGDIPlusPrivateFontInfoItem TQkGDIPlusPrivateFontCollection::GetFontInfoItem(int32_t AIndex) const
{
    if (AIndex < 0 || AIndex >= GetFontCount())
        return {};
    return PrivateFontInfoArray[static_cast<size_t>(AIndex)];
}
