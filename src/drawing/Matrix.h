// Matrices and 2-D vectors of the drawing code: 4 x 4, row-major, transforming row vectors
// (v' = v x M), so that in A x B the transform A applies first. The free functions follow the
// usual out-parameter form: each writes *out and returns out.
#pragma once

#include "platform/gfx.h"

namespace Drawing {

struct Matrix : platform::gfx::Matrix4 {
    // The identity.
    Matrix() : platform::gfx::Matrix4(platform::gfx::MatrixIdentity()) {}
    Matrix(const platform::gfx::Matrix4& value) : platform::gfx::Matrix4(value) {}  // NOLINT: implicit

    // this x other: this applies first.
    Matrix operator*(const Matrix& other) const {
        return Matrix(platform::gfx::MatrixMultiply(*this, other));
    }
    Matrix& operator*=(const Matrix& other) { return *this = *this * other; }
    bool operator==(const Matrix& other) const;
};

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;
};

Matrix* MatrixIdentity(Matrix* out);
Matrix* MatrixMultiply(Matrix* out, const Matrix* a, const Matrix* b);
Matrix* MatrixTranslation(Matrix* out, float x, float y, float z);
Matrix* MatrixScaling(Matrix* out, float x, float y, float z);
Matrix* MatrixRotationZ(Matrix* out, float angle);
Matrix* MatrixOrthoOffCenterLH(Matrix* out, float left, float right, float bottom, float top, float zn,
                               float zf);

float Vec2Length(const Vector2* v);
// v / |v|; the zero vector stays zero.
Vector2* Vec2Normalize(Vector2* out, const Vector2* v);

}  // namespace Drawing
