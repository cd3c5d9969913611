#pragma once
// What a benchmark that builds models needs around it: the core music font
// with its default sizes, and then a measuring target for the layout, both
// gone when the scope ends.

#include "MyUtils.GDIPlus.Graphics.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"

#include <memory>

class TMeasuringFontScope {
public:
    TMeasuringFontScope() = default;
    TMeasuringFontScope(const TMeasuringFontScope&) = delete;
    TMeasuringFontScope& operator=(const TMeasuringFontScope&) = delete;

private:
    struct TFont {
        TFont()
        {
            GMusicFont() = std::make_unique<TNvx4MusicFont>();
            MusicFont_SetDefaultFontInfos();
        }
        ~TFont() { GMusicFont().reset(); }
    };
    TFont FFont;
    TNvx4DestGraphicsScope FTarget{TGPGraphics::CreateForMeasuring(), true};
};
