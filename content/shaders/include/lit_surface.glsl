// The vertex stage and the lighting of the lit avatar shaders. Before
// including it, a shader declares its properties and, for the fragment
// stage, `vec4 Surface()`: the albedo and, for blended shaders (which
// define SURFACE_BLENDED), the alpha. With the outline pass the hull is
// drawn "_Outline" units out in "_OutlineColor", times the vertex colour's
// alpha: a mesh without colours (white) has its whole outline, and one
// can leave parts without (a lid sunk under the skin, an eye socket).
#include "velnari.glsl"
#include "toon.glsl"

uniform float _Outline;
uniform vec4 _OutlineColor;

#ifdef VERTEX
out vec2 v_uv;
out float v_mesh_y;

void main() {
  vec3 position, normal;
#ifdef OUTLINE_PASS
  vl_Deform(_Outline * vl_Color.a, position, normal);
#else
  vl_Deform(0.0, position, normal);
  vl_ToonTerms(normal, position);
  v_uv = vl_Uv0;
  v_mesh_y = vl_Position.y;
#endif
  gl_Position = vl_ClipPosition(position);
}
#endif

#ifdef FRAGMENT
in vec2 v_uv;
in float v_mesh_y;

vec4 Surface();

void main() {
#ifdef OUTLINE_PASS
  vl_FragColor = vec4(_OutlineColor.rgb, 1.0);
#else
  vec4 surface = Surface();
  vec3 lit = vl_Toon(surface.rgb);
#ifdef SURFACE_BLENDED
  vl_FragColor = vec4(lit, surface.a);
#else
  vl_FragColor = vec4(lit, 1.0);  // opaque surfaces write alpha 1
#endif
#endif
}
#endif
