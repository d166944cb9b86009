/*
 * Runs a table of OpenGL renderer strings through QuickBackend::rasterizesOnProcessor and compares
 * each answer with the expected one.
 */
#include "platform/desktop/QuickBackend.h"

#include <gtest/gtest.h>

TEST(QuickBackend, OnlyTheSoftwareRasterizersCountAsDrawingOnTheProcessor)
{
    const struct
    {
        // Blank text, empty or only spaces, must give true; a mention of LLVM alone must not.
        const char *renderer;
        bool onProcessor;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"", true}, // no OpenGL at all
        {"   ", true},
        // Hardware drivers that name LLVM too.
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"SVGA3D; build: RELEASE;  LLVM;", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (Mesa Intel(R) Iris(R) Xe Graphics)", false},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the streamed renderer tells
    // which row failed.
    for (const auto &c : cases)
        EXPECT_EQ(QuickBackend::rasterizesOnProcessor(QString::fromUtf8(c.renderer)), c.onProcessor) << c.renderer;
}
