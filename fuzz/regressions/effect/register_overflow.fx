#parameter a float4 2147483647 1
#shader
void main() { gl_Position = vec4(0.0); }
