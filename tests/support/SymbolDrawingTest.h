#pragma once
// The fixture of the tests that build or draw symbols: the drawing globals at
// their defaults for each test (TDrawingGlobalsScope), the default fonts of
// the text usages, and a measuring target in millimetres as the current
// drawing graphics.

#include "DrawingGlobalsScope.h"
#include "MyUtils.GDIPlus.Graphics.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"

#include <gtest/gtest.h>

#include <memory>

class TSymbolDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MusicFont_SetDefaultFontInfos();
        FTarget = std::make_unique<TNvx4DestGraphicsScope>(TGPGraphics::CreateForMeasuring(), true);
    }
    void TearDown() override { FTarget.reset(); }

    TDrawingGlobalsScope FGlobals;
    std::unique_ptr<TNvx4DestGraphicsScope> FTarget;
};
