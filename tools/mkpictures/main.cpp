// Writes the pictures the program ships into a picture folder:
// bunto-mkpictures PICTURES_DIR
// "Video.jpg" marks a slide that plays a video when it is shown: a film
// frame with a play sign; "velm_Empty_Picture.bmp" is the picture of a
// free-style question without a cut picture: a blank card. Both are drawn
// here so nothing is taken from elsewhere.
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

constexpr int kSize = 146;

struct Canvas
{
    std::vector<unsigned char> pixels = std::vector<unsigned char>(kSize * kSize * 3, 255);
    void Set(int x, int y, unsigned char r, unsigned char g, unsigned char b)
    {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize)
            return;
        unsigned char* p = &pixels[static_cast<size_t>((y * kSize + x) * 3)];
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }
    void Fill(int x0, int y0, int x1, int y1, unsigned char r, unsigned char g, unsigned char b)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Set(x, y, r, g, b);
    }
};

bool WriteVideoPicture(const std::string& path)
{
    Canvas canvas;
    // The film strip: dark frame with sprocket holes top and bottom.
    canvas.Fill(8, 20, kSize - 8, kSize - 20, 40, 40, 48);
    for (int x = 16; x < kSize - 16; x += 16)
    {
        canvas.Fill(x, 26, x + 8, 34, 240, 240, 240);
        canvas.Fill(x, kSize - 34, x + 8, kSize - 26, 240, 240, 240);
    }
    canvas.Fill(16, 42, kSize - 16, kSize - 42, 70, 110, 190);
    // The play sign: a white triangle pointing right.
    const double cx = kSize / 2.0, cy = kSize / 2.0, half = 22;
    for (int y = static_cast<int>(cy - half); y <= static_cast<int>(cy + half); ++y)
    {
        const double reach = (half - std::fabs(y - cy)) * 1.6;
        for (int x = static_cast<int>(cx - half * 0.7); x <= cx - half * 0.7 + reach; ++x)
            canvas.Set(x, y, 255, 255, 255);
    }
    return stbi_write_jpg(path.c_str(), kSize, kSize, 3, canvas.pixels.data(), 90) != 0;
}

// A white card with a grey frame, as an uncompressed 24-bit .bmp.
bool WriteEmptyPicture(const std::string& path)
{
    constexpr int width = 320, height = 240;
    std::vector<unsigned char> pixels(width * height * 3, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x < 6 || y < 6 || x >= width - 6 || y >= height - 6)
                for (int c = 0; c < 3; ++c)
                    pixels[static_cast<size_t>((y * width + x) * 3 + c)] = 170;
    return stbi_write_bmp(path.c_str(), width, height, 3, pixels.data()) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s PICTURES_DIR\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    if (!WriteVideoPicture(folder + "Video.jpg"))
    {
        std::fprintf(stderr, "bunto-mkpictures: cannot write %sVideo.jpg\n", folder.c_str());
        return 1;
    }
    if (!WriteEmptyPicture(folder + "velm_Empty_Picture.bmp"))
    {
        std::fprintf(stderr, "bunto-mkpictures: cannot write %svelm_Empty_Picture.bmp\n",
                     folder.c_str());
        return 1;
    }
    return 0;
}
