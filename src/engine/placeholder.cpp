// Removed once the engine has sources of its own.
namespace engine { int placeholder() { return 0; } }
