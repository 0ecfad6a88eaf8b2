// Velnari/Hair3D: hair coloured from "_MainColor" at the top of the mesh to
// "_EndColor" at its bottom, times "_MainTex" (none read without one), with
// an outline.
#pragma outline
#pragma layer _MainTex
#pragma default _MainColor 0.36 0.22 0.14 1
#pragma default _EndColor 0.36 0.22 0.14 1
#pragma default _MainTex white
#pragma default _Outline 0
#pragma default _OutlineColor 0.16 0.1 0.08 1

uniform vec4 _MainColor;
uniform vec4 _EndColor;
uniform sampler2D _MainTex;

#include "lit_surface.glsl"

#ifdef FRAGMENT
vec4 Surface() {
  float height = max(vl_MeshHeight.y - vl_MeshHeight.x, 1e-5);
  float down = clamp((vl_MeshHeight.y - v_mesh_y) / height, 0.0, 1.0);
  vec3 albedo = mix(_MainColor.rgb, _EndColor.rgb, down);
#ifdef HAS_MainTex
  albedo *= texture(_MainTex, v_uv).rgb;
#endif
  return vec4(albedo, 1.0);
}
#endif
