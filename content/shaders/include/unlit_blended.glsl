// Unlit and blended: "_MainTex" times "_Color" times the vertex colour.
#include "velnari.glsl"

uniform vec4 _Color;
uniform sampler2D _MainTex;

#ifdef VERTEX
out vec2 v_uv;
out vec4 v_color;

void main() {
  vec3 position, normal;
  vl_Deform(0.0, position, normal);
  v_uv = vl_Uv0;
  v_color = vl_Color;
  gl_Position = vl_ClipPosition(position);
}
#endif

#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;

void main() { vl_FragColor = texture(_MainTex, v_uv) * _Color * v_color; }
#endif
