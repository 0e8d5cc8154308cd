// Page pictures saved as a PDF file: one A4 portrait page per picture, the
// picture stretched over the whole page as a JPEG image. Reports shown in
// Arabic and screens printed on stationery are saved this way, from the
// pictures of their pages.
#pragma once

#include <string>
#include <vector>

#include "controls/paint/pictures.h"

namespace vdo {

// Writes `file_name` from the pictures, in their order. With `width` and
// `height` above 0 each picture is first drawn over a white picture of that
// size (the report's page size); with 0 each is taken as it is. An empty
// list gives one blank page. Pages are written as they are made, so one
// page's picture is in memory at a time.
//
// 0, or kErr_Cannot_Create_Doc with "CAN NOT CREATE DOC." and the reason
// (naming the page of a picture that could not be used) written once to the
// error log of `session_id` (the default session when empty); the target
// file is then as it was before.
int Save_Images_To_PDF(int width, int height, const std::vector<T_Picture>& pictures, const std::string& file_name,
                       const std::string& session_id = "");

}  // namespace vdo
