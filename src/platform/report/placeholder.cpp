// placeholder until this library has code
namespace { [[maybe_unused]] int placeholder_report; }
