/*
 * Puts the platform's matrix functions into the out-parameter form and adds an exact comparison
 * and two vector helpers.
 */
#include "drawing/Matrix.h"

#include <cmath>

namespace Drawing {

// Elements are compared without tolerance, so two matrices reached by different roundings can
// differ, and one holding a NaN is unequal even to itself.
bool Matrix::operator==(const Matrix& other) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m[r][c] != other.m[r][c]) return false;
    return true;
}

Matrix* MatrixIdentity(Matrix* out) {
    *out = Matrix();
    return out;
}

// The product is complete before *out is written, so out may be the same matrix as a or b.
Matrix* MatrixMultiply(Matrix* out, const Matrix* a, const Matrix* b) {
    *out = platform::gfx::MatrixMultiply(*a, *b);
    return out;
}

Matrix* MatrixTranslation(Matrix* out, float x, float y, float z) {
    *out = platform::gfx::MatrixTranslation(x, y, z);
    return out;
}

Matrix* MatrixScaling(Matrix* out, float x, float y, float z) {
    *out = platform::gfx::MatrixScaling(x, y, z);
    return out;
}

Matrix* MatrixRotationZ(Matrix* out, float angle) {
    *out = platform::gfx::MatrixRotationZ(angle);
    return out;
}

Matrix* MatrixOrthoOffCenterLH(Matrix* out, float left, float right, float bottom, float top, float zn,
                               float zf) {
    *out = platform::gfx::MatrixOrthoOffCenterLH(left, right, bottom, top, zn, zf);
    return out;
}

float Vec2Length(const Vector2* v) { return std::sqrt(v->x * v->x + v->y * v->y); }

Vector2* Vec2Normalize(Vector2* out, const Vector2* v) {
    float length = Vec2Length(v);
    // Avoids dividing by zero. Otherwise (3, 4) has length 5 and becomes (0.6, 0.8).
    if (length == 0.0f) {
        *out = Vector2{};
    } else {
        *out = Vector2{v->x / length, v->y / length};
    }
    return out;
}

}  // namespace Drawing
