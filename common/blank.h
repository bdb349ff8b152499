// The blank test that every reader of the toolkit shares.
#pragma once

// The C locale's six blank bytes: space, \t \n \v \f \r.
inline bool is_blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
