#pragma once
// Fonts shipped inside the program (Qt resources) or handed over as bytes,
// loaded from memory and drawn exactly as they are: a memory family never
// borrows glyphs from another font.

#include "MyUtils.GDIPlus.FontEngine.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct TQkGDIPlusPrivateFontInfoItem {
    QString FileName;      // the resource (or name) the font was loaded from
    IGPFontFamily Family;  // null in an empty item
    QString FamilyName;
};

class TQkGDIPlusPrivateFontCollection {
public:
    TQkGDIPlusPrivateFontCollection() = default;
    ~TQkGDIPlusPrivateFontCollection() = default;
    TQkGDIPlusPrivateFontCollection(const TQkGDIPlusPrivateFontCollection&) = delete;
    TQkGDIPlusPrivateFontCollection& operator=(const TQkGDIPlusPrivateFontCollection&) = delete;

    // Loads the font of a Qt resource: ResourceID is a resource path
    // (":/fonts/x.ttf") or a name under the resource root ("CoreTTF" reads
    // ":/CoreTTF"). The index of the new item, or -1 (nothing added).
    int32_t AddResouceFile(const QString& ResourceID);
    // Loads a font from bytes; AFileName names it in the info item.
    int32_t AddMemoryFont(const QByteArray& AData, const QString& AFileName);
    int32_t GetFontCount() const { return static_cast<int32_t>(PrivateFontInfoArray.size()); }
    // A copy of the item; the empty item for an index out of range.
    TQkGDIPlusPrivateFontInfoItem GetFontInfoItem(int32_t AIndex) const;

    std::vector<TQkGDIPlusPrivateFontInfoItem> PrivateFontInfoArray;
};
