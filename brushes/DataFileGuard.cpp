/*
 * Decides whether saving a brush may replace its data file. The text brush file is ruled out
 * before the existence test, so the clash is caught even when neither file exists yet. The reason
 * is set on refusal and left alone otherwise.
 */
#include "brushes/DataFileGuard.h"

#include "brushes/BrushImageFile.h"
#include "brushes/PaintBrush.h"
#include "brushes/PointsFile.h"

#include <filesystem>

namespace
{
bool IsSameFile(const std::string& first, const std::string& second)
{
    std::error_code ignored;
    const auto firstPath = std::filesystem::weakly_canonical(std::filesystem::absolute(first, ignored), ignored);
    const auto secondPath = std::filesystem::weakly_canonical(std::filesystem::absolute(second, ignored), ignored);
    // A path that cannot be resolved comes back empty, and two such failures must not count as the
    // same file.
    return first == second || (!firstPath.empty() && firstPath == secondPath);
}
}

bool MayWriteDataFile(const std::string& dataPath, const std::string& textBrushPath,
                      std::int32_t brushType, std::string& reason)
{
    if (IsSameFile(dataPath, textBrushPath))
    {
        reason = "it is the text brush file itself";
        return false;
    }
    std::error_code ignored;
    if (!std::filesystem::exists(dataPath, ignored))
        return true;
    if (brushType == BRUSH_TYPE_IMAGE && !IsPngFile(dataPath))
    {
        reason = "it is not a PNG image";
        return false;
    }
    if (brushType == BRUSH_TYPE_POINTS && !IsPointsFile(dataPath))
    {
        reason = "it is not a points file";
        return false;
    }
    return true;
}
