#pragma once

// A new presentation (the engine's blank master and layouts) with one slide
// that a test fills, drawn into an image one pixel per point (720 x 540).

#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CSlideRenderer.h"
#include "tests/support/HostileWork.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class OneSlideTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_app = CPptApplication::Connect();
        m_pres = m_app->GetPresentations().Add(0);
        m_slide = m_pres->GetSlides().Add(1, 12);
        m_renderer.SetDrawingSeconds(CSlideRenderer::kDrawingSeconds *
                                     testing_support::BuildSlowdown());
    }
    void TearDown() override
    {
        if (m_surface)
            cairo_surface_destroy(m_surface);
        m_app->Quit();
    }

    // Draws the slide afresh; the page's state after the drawing.
    cairo_status_t Paint()
    {
        if (m_surface)
            cairo_surface_destroy(m_surface);
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 720, 540);
        cairo_t* cr = cairo_create(m_surface);
        m_renderer.Draw(cr, m_slide, wxSize(720, 540));
        const cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);
        cairo_surface_flush(m_surface);
        return status;
    }
    // The colour at (x, y) of the last drawing, as RRGGBB.
    std::string PixelAt(int x, int y) const
    {
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        const int stride = cairo_image_surface_get_stride(m_surface);
        char text[8];
        std::snprintf(text, sizeof text, "%06X",
                      reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
        return text;
    }
    static std::string Solid(const std::string& rgb)
    {
        return "<a:solidFill><a:srgbClr val='" + rgb + "'/></a:solidFill>";
    }

    std::shared_ptr<CPptApplication> m_app;
    std::shared_ptr<CPptPresentation> m_pres;
    std::shared_ptr<CPptSlide> m_slide;
    CSlideRenderer m_renderer;
    cairo_surface_t* m_surface = nullptr;
};
