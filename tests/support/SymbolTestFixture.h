#pragma once
// The fixture of the tests that build and measure symbols: the drawing
// globals at their defaults (put back afterwards) and a measuring target
// for the paths while the test runs.

#include "DrawingGlobalsScope.h"
#include "MyUtils.GDIPlus.Graphics.h"
#include "Nvx4.Basic.DocOptions.h"

#include <gtest/gtest.h>

#include <memory>

class TSymbolDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FTarget = std::make_unique<TNvx4DestGraphicsScope>(TGPGraphics::CreateForMeasuring(), true);
    }
    void TearDown() override { FTarget.reset(); }

    TDrawingGlobalsScope FGlobals;
    std::unique_ptr<TNvx4DestGraphicsScope> FTarget;
};
