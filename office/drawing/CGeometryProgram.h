#pragma once

#include "office/drawing/CShapeGeometry.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A shape geometry's guide formulas, paths and text rectangle, read once into
// slots and steps so that working out a shape of a given size is a single
// pass over numbers. Presets are read once for the whole run; a file's own
// geometry is read each time it is drawn.
class CGeometryProgram
{
public:
    // A geometry as text: names and formulas ("*/ w adj 100000"), path
    // commands with their operands (guide names or numbers).
    struct Source
    {
        struct Command
        {
            // 'M' move, 'L' line, 'A' arc (wR hR stAng swAng), 'Q' quadratic,
            // 'C' cubic, 'Z' close.
            char kind = 'M';
            std::vector<std::string> operands;
        };
        struct Path
        {
            double width = 0, height = 0; // 0: the shape's own size
            bool fill = true;
            bool stroke = true;
            CShapeGeometry::Shade shade = CShapeGeometry::Shade::Normal;
            std::vector<Command> commands;
        };
        std::vector<std::pair<std::string, std::string>> adjust;
        std::vector<std::pair<std::string, std::string>> guides;
        std::vector<Path> paths;
        std::string rect[4]; // l t r b; empty: the whole shape
    };

    // Guides beyond this many are taken for a hostile file.
    static constexpr size_t kMaxGuides = 20000;
    static constexpr size_t kMaxCommands = 500000;

    // False when a formula or a name cannot be read; the program is then empty.
    bool Compile(const Source& source);
    // The shape at `width` by `height` points, adjust values by name
    // overriding the defaults. False when a value cannot be worked out
    // (division by zero, a value out of all reason).
    bool Run(double width, double height, const std::map<std::string, double>& adjust,
             CShapeGeometry& out) const;
    // The value of a lone formula over the built-in guides of a shape of this
    // size (an adjust value a file gives as a formula); false if unreadable.
    static bool Evaluate(const std::string& formula, double width, double height, double& value);

private:
    struct Step
    {
        uint8_t op = 0;
        int32_t dst = 0, a = 0, b = 0, c = 0;
    };
    struct Adjust
    {
        std::string name;
        int32_t slot = 0;
        size_t step = 0; // the step computing its default
    };
    struct Command
    {
        char kind = 'M';
        int32_t operand[6] = {0, 0, 0, 0, 0, 0};
    };
    struct Path
    {
        double width = 0, height = 0;
        bool fill = true, stroke = true;
        CShapeGeometry::Shade shade = CShapeGeometry::Shade::Normal;
        std::vector<Command> commands;
    };

    std::vector<double> m_constants; // slots after the built-in ones
    std::vector<Step> m_steps;
    std::vector<Adjust> m_adjust;
    std::vector<Path> m_paths;
    int32_t m_rect[4] = {-1, -1, -1, -1};
    int32_t m_slots = 0;
};
