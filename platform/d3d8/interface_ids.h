// SPDX-License-Identifier: MIT
// Which interface identifiers each of the device's objects answers to in
// QueryInterface: its own interface's and those it derives from, down to
// IUnknown.
#pragma once

#include <d3d8.h>

namespace d3d8 {

template <class Interface>
bool Answers(REFIID riid);

template <>
inline bool Answers<IUnknown>(REFIID riid) {
    return riid == IID_IUnknown;
}
template <>
inline bool Answers<IDirect3D8>(REFIID riid) {
    return riid == IID_IDirect3D8 || Answers<IUnknown>(riid);
}
template <>
inline bool Answers<IDirect3DDevice8>(REFIID riid) {
    return riid == IID_IDirect3DDevice8 || Answers<IUnknown>(riid);
}
template <>
inline bool Answers<IDirect3DResource8>(REFIID riid) {
    return riid == IID_IDirect3DResource8 || Answers<IUnknown>(riid);
}
template <>
inline bool Answers<IDirect3DBaseTexture8>(REFIID riid) {
    return riid == IID_IDirect3DBaseTexture8 || Answers<IDirect3DResource8>(riid);
}
template <>
inline bool Answers<IDirect3DTexture8>(REFIID riid) {
    return riid == IID_IDirect3DTexture8 || Answers<IDirect3DBaseTexture8>(riid);
}
template <>
inline bool Answers<IDirect3DVertexBuffer8>(REFIID riid) {
    return riid == IID_IDirect3DVertexBuffer8 || Answers<IDirect3DResource8>(riid);
}

}  // namespace d3d8
