#pragma once

#include <string>

// Writes the pictures captured during a free-style activity ("pic_1.bmp"
// ...) into a new presentation, one blank slide per question, through the
// presentation engine. No window code: the save dialog asks for the file
// and shows the outcome.
class CPictureExport
{
public:
    enum class Result
    {
        Done,
        NoTemplate, // the blank presentation the program ships is missing
        InUse,      // an open presentation holds the target
        Failed,     // nothing was written; the reason is in `error`
    };

    // Picture i goes to slide i, 50 to 650 points across and 80 to 320 down;
    // a picture that cannot be read leaves a marked placeholder instead.
    static Result Export(const std::string& blankFile, const std::string& target,
                         const std::string& captureDir, int count, std::string& error);
    // "pic_%d.bmp" in the capture folder.
    static std::string PicturePath(const std::string& captureDir, int number);
};
