// Velnari/Lens: a spectacle lens, "_LensColor" laid over what is behind it
// by its alpha. It reads no "_Color", so tinting the glasses tints the frame
// and leaves the lens clear.
#pragma queue 3000
#pragma blend
#pragma zwrite off
#pragma alpha_from _LensColor
#pragma default _LensColor 0.85 0.93 1 0.22

#include "velnari.glsl"

uniform vec4 _LensColor;

#ifdef VERTEX
void main() {
  vec3 position, normal;
  vl_Deform(0.0, position, normal);
  gl_Position = vl_ClipPosition(position);
}
#endif

#ifdef FRAGMENT
void main() { vl_FragColor = _LensColor; }
#endif
