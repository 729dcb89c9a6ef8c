#pragma once

// How every line of the whole text is aligned.
enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
