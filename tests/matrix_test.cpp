// SPDX-License-Identifier: MIT
// The D3DX matrix helpers against hand-computed values, in row-vector,
// left-handed conventions.
#include <gtest/gtest.h>

#include <d3dx8.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// The tolerance is absolute, not scaled to the entry's size. EXPECT rather than ASSERT lets one
// run report each entry that is off.
void ExpectMatrixNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected,
                      float tolerance = 1e-6f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << "entry " << r << "," << c;
}

// A point (row vector) times the matrix, without the w divide.
D3DXVECTOR3 Apply(const D3DXVECTOR3& p, const D3DXMATRIX& m) {
    // The point's w is taken as 1, so the fourth row is added whole. The fourth column is ignored,
    // which suits rotations, translations and views but not a projection.
    return D3DXVECTOR3(p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41,
                       p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
                       p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43);
}

}  // namespace

TEST(Matrix, RotationsTurnTheAxesTheLeftHandedWay) {
    D3DXMATRIX m;
    const float quarter = D3DX_PI / 2;
    struct Case {
        // WINAPI has to be part of the pointer type: on 32-bit Windows the calling convention must
        // match that of the D3DX functions.
        D3DXMATRIX*(WINAPI* rotate)(D3DXMATRIX*, float);
        D3DXVECTOR3 from, to;
    } cases[] = {
        {D3DXMatrixRotationX, {0, 1, 0}, {0, 0, 1}},  // +y towards +z
        {D3DXMatrixRotationY, {0, 0, 1}, {1, 0, 0}},  // +z towards +x
        {D3DXMatrixRotationZ, {1, 0, 0}, {0, 1, 0}},  // +x towards +y
    };
    for (const Case& c : cases) {
        c.rotate(&m, quarter);
        const D3DXVECTOR3 p = Apply(c.from, m);
        // A float quarter turn is not exactly pi/2, so its cosine is a tiny non-zero number and
        // the axes match only within a tolerance.
        EXPECT_NEAR(p.x, c.to.x, 1e-6f);
        EXPECT_NEAR(p.y, c.to.y, 1e-6f);
        EXPECT_NEAR(p.z, c.to.z, 1e-6f);
    }
    // An angle whose sine and cosine are both non-zero and differ pins down the place and sign of
    // each entry, which a quarter turn's zeros would leave open.
    D3DXMatrixRotationY(&m, 0.3f);
    ExpectMatrixNear(m, D3DXMATRIX(std::cos(0.3f), 0, -std::sin(0.3f), 0, 0, 1, 0, 0,
                                   std::sin(0.3f), 0, std::cos(0.3f), 0, 0, 0, 0, 1));
}

TEST(Matrix, RotationByZeroIsExactlyTheIdentity) {
    D3DXMATRIX identity, m;
    D3DXMatrixIdentity(&identity);
    for (auto rotate : {D3DXMatrixRotationX, D3DXMatrixRotationY, D3DXMatrixRotationZ}) {
        rotate(&m, 0.0f);
        EXPECT_EQ(m, identity);
    }
}

TEST(Matrix, TranslationMovesPointsAlongItsLastRow) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, 3, -4, 5);
    EXPECT_EQ(m, D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, -4, 5, 1));
}

TEST(Matrix, LookAtFromOriginAlongZIsTheIdentity) {
    const D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 100), up(0, 1, 0);
    D3DXMATRIX m, identity;
    D3DXMatrixLookAtLH(&m, &eye, &at, &up);
    EXPECT_EQ(m, D3DXMATRIX(*D3DXMatrixIdentity(&identity)));
    // Negative zero compares equal to zero, so the signs of the last row need a check of their
    // own.
    EXPECT_FALSE(std::signbit(m._41) || std::signbit(m._42) || std::signbit(m._43));
}

TEST(Matrix, LookAtFromElsewhereMapsTheTargetOntoTheViewAxis) {
    const D3DXVECTOR3 eye(100, 0, 300), at(130, -1, 380), up(0, 1, 0);
    D3DXMATRIX m;
    D3DXMatrixLookAtLH(&m, &eye, &at, &up);
    const D3DXVECTOR3 p = Apply(at, m);
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    // The target lies at its distance from the eye along +z: the offset is (30, -1, 80), so
    // sqrt(7301), about 85.45.
    EXPECT_NEAR(p.z, std::sqrt(30.0f * 30 + 1 + 80 * 80), 1e-3f);
    // The x axis is up cross forward, normalised: 80 / sqrt(30² + 80²). Below, _43 is minus the
    // eye's dot product with the forward axis: -27000 / 85.446.
    EXPECT_NEAR(m._11, 0.936329186f, 1e-6f);
    EXPECT_NEAR(m._43, -315.98941f, 1e-3f);
}

TEST(Matrix, PerspectiveForAQuarterPiSquareFrustum) {
    D3DXMATRIX m;
    D3DXMatrixPerspectiveFovLH(&m, D3DX_PI / 4, 1.0f, 1.0f, 500.0f);
    const float cot = 1.0f / std::tan(D3DX_PI / 8);  // 2.4142137
    // Depth 1 gives z = 0; depth 500 gives z = 500 with w = 500, so 1 after the divide.
    ExpectMatrixNear(m, D3DXMATRIX(cot, 0, 0, 0, 0, cot, 0, 0, 0, 0, 500.0f / 499.0f, 1, 0, 0,
                                   -500.0f / 499.0f, 0));
    EXPECT_NEAR(cot, 2.41421356f, 1e-6f);
}

TEST(Matrix, MultiplyFormsTheProductFromTheOperandsValuesBeforeTheCall) {
    D3DXMATRIX rotation, translation, expected;
    D3DXMatrixRotationY(&rotation, 0.5f);
    D3DXMatrixTranslation(&translation, 1, 2, 3);
    D3DXMatrixMultiply(&expected, &rotation, &translation);
    // The left factor acts first: the translation ends up in the last row.
    EXPECT_FLOAT_EQ(expected._41, 1);
    EXPECT_FLOAT_EQ(expected._43, 3);

    // Works on a copy, since the later cases need the rotation unchanged. Writing results straight
    // into an operand would spoil entries still to be read.
    D3DXMATRIX aliasFirst = rotation;
    D3DXMatrixMultiply(&aliasFirst, &aliasFirst, &translation);
    EXPECT_EQ(aliasFirst, expected);

    D3DXMATRIX aliasSecond = translation;
    D3DXMatrixMultiply(&aliasSecond, &rotation, &aliasSecond);
    EXPECT_EQ(aliasSecond, expected);

    // Both operands and the output are one matrix here; two turns of 0.5 make one of 1.0, up to
    // rounding.
    D3DXMATRIX square = rotation, expectedSquare;
    D3DXMatrixRotationY(&expectedSquare, 1.0f);
    D3DXMatrixMultiply(&square, &square, &square);
    ExpectMatrixNear(square, expectedSquare);
}

// Every float angle the camera can turn by in a frame (at most 0.02 either
// way; the room's 0 among them): RotationY's sines and cosines have one
// fingerprint on every build, the one they have on Linux.
TEST(Matrix, RotationGivesTheSameBitsOnEveryBuildForEveryAngleOfATurn) {
    // Non-negative floats sort like their bit patterns, so counting up to this one visits each
    // float from 0 to 0.02, about a billion per sign.
    const uint32_t largest = std::bit_cast<uint32_t>(0.02f);
    uint64_t fingerprint = 0xcbf29ce484222325u;  // FNV-1a over (sine, cosine) bits
    D3DXMATRIX m;
    for (const uint32_t sign : {0u, 0x80000000u})
        for (uint32_t bits = 0; bits <= largest; ++bits) {
            D3DXMatrixRotationY(&m, std::bit_cast<float>(bits | sign));
            // The hash depends on order: swapping sine and cosine, or the two signs, changes the
            // result.
            fingerprint = (fingerprint ^ std::bit_cast<uint32_t>(m._31)) * 0x100000001b3u;
            fingerprint = (fingerprint ^ std::bit_cast<uint32_t>(m._11)) * 0x100000001b3u;
        }
    EXPECT_EQ(fingerprint, 0x28552a2070ff58b5u);
}
