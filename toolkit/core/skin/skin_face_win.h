#pragma once
// The face the interface draws a language's texts with: the system's message face while
// it draws them (with the faces the system links under it), else an installed face that
// does.
#include <string>
#include <string_view>
#include <vector>

namespace Skin {

// The faces linked under a face (the system's font links), in their order.
std::vector<std::u16string> LinkedFaces(const std::u16string& face);
// The distinct characters of a text that a face must draw, sorted.
std::u16string LanguageSample(std::u16string_view text);
// The face itself when it, with its linked faces, draws all but one in a hundred of the
// sample's characters; else the installed face that draws the most of them (the face
// when none draws more).
std::u16string PickTextFace(const std::u16string& face, std::u16string_view sample);

}  // namespace Skin
