// SPDX-License-Identifier: MIT
// The D3DX matrix helpers, from their public definitions: row vectors
// (a point times the matrix), left-handed, every value a 32-bit float.
#include <d3dx8.h>

#include <cmath>

namespace {

// Sine, cosine and tangent of a float, computed in double precision and
// rounded once: the same bits on every platform for every angle the camera
// can reach (it turns by at most 0.02 a frame), where the float functions of
// Linux's and of Windows' C libraries (32-bit Windows' on the x87) round some
// of them differently.
float Sine(float angle) { return static_cast<float>(std::sin(static_cast<double>(angle))); }
float Cosine(float angle) { return static_cast<float>(std::cos(static_cast<double>(angle))); }
float Tangent(float angle) { return static_cast<float>(std::tan(static_cast<double>(angle))); }

}  // namespace

D3DXMATRIX::D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23,
                       float m24, float m31, float m32, float m33, float m34, float m41, float m42,
                       float m43, float m44) {
    _11 = m11, _12 = m12, _13 = m13, _14 = m14;
    _21 = m21, _22 = m22, _23 = m23, _24 = m24;
    _31 = m31, _32 = m32, _33 = m33, _34 = m34;
    _41 = m41, _42 = m42, _43 = m43, _44 = m44;
}

bool D3DXMATRIX::operator==(const D3DXMATRIX& other) const {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (m[row][column] != other.m[row][column]) return false;
    return true;
}

D3DXMATRIX* WINAPI D3DXMatrixIdentity(D3DXMATRIX* out) {
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* WINAPI D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2) {
    // Formed in a temporary, so out may be either operand. Each entry is
    // summed left to right, one float rounding per operation.
    D3DXMATRIX product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = m1->m[row][0] * m2->m[0][column];
            sum = sum + m1->m[row][1] * m2->m[1][column];
            sum = sum + m1->m[row][2] * m2->m[2][column];
            sum = sum + m1->m[row][3] * m2->m[3][column];
            product.m[row][column] = sum;
        }
    }
    *out = product;
    return out;
}

D3DXMATRIX* WINAPI D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return out;
}

D3DXMATRIX* WINAPI D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
    const float c = Cosine(angle), s = Sine(angle);
    *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* WINAPI D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
    const float c = Cosine(angle), s = Sine(angle);
    *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* WINAPI D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
    const float c = Cosine(angle), s = Sine(angle);
    *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

namespace {

D3DXVECTOR3 Subtract(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.x - b.x, a.y - b.y, a.z - b.z);
}

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

D3DXVECTOR3 Normalise(const D3DXVECTOR3& v) {
    const float length = std::sqrt(Dot(v, v));
    if (length == 0.0f) return v;
    return D3DXVECTOR3(v.x / length, v.y / length, v.z / length);
}

}  // namespace

D3DXMATRIX* WINAPI D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye,
                                      const D3DXVECTOR3* at, const D3DXVECTOR3* up) {
    const D3DXVECTOR3 zAxis = Normalise(Subtract(*at, *eye));
    const D3DXVECTOR3 xAxis = Normalise(Cross(*up, zAxis));
    const D3DXVECTOR3 yAxis = Cross(zAxis, xAxis);
    *out = D3DXMATRIX(xAxis.x, yAxis.x, zAxis.x, 0,  //
                      xAxis.y, yAxis.y, zAxis.y, 0,  //
                      xAxis.z, yAxis.z, zAxis.z, 0,  //
                      // 0 - d rather than -d: an eye at the origin gives +0, not -0
                      0.0f - Dot(xAxis, *eye), 0.0f - Dot(yAxis, *eye), 0.0f - Dot(zAxis, *eye), 1);
    return out;
}

D3DXMATRIX* WINAPI D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect,
                                              float zNear, float zFar) {
    const float yScale = 1.0f / Tangent(fovY / 2.0f);
    const float xScale = yScale / aspect;
    const float depthScale = zFar / (zFar - zNear);
    *out = D3DXMATRIX(xScale, 0, 0, 0,      //
                      0, yScale, 0, 0,      //
                      0, 0, depthScale, 1,  //
                      0, 0, -zNear * depthScale, 0);
    return out;
}
