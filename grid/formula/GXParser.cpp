/*
 * Compiles formula text into a flat array of items joined by indexes. The parser scans the whole
 * text into tokens first, then descends through one method per precedence level, from the
 * conditional down to single operands, each level handing back the index of its subtree's root.
 * Names and functions are resolved during the descent, against the sheet and the installed hook.
 * Errors are thrown as ParseError and caught in GXCompile, which empties the code and records
 * number and position in the engine state.
 */
#include "grid/formula/GXParser.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "grid/formula/GXEngine.h"
#include "grid/formula/GXFunctionHook.h"
#include "grid/formula/GXNames.h"
#include "grid/formula/GXScanner.h"

void GXSetFunctionHook(CGXFunctionHook* hook) { GXEngineState()->hook.reset(hook); }

// The name has to be in upper case already. Function items keep the returned pointer, so a
// descriptor must outlive the code compiled against it.
const GX_FUNCTION_DESC* GXLookupFunction(const char* name) {
  CGXFunctionHook* hook = GXEngineState()->hook.get();
  return hook ? hook->LookupFunction(name) : nullptr;
}

namespace {

constexpr int kErrRefRange = 226;
constexpr int kErrUndefinedFunction = 227;
constexpr int kErrFreeingNode = 228;
constexpr int kErrTooManyArgs = 229;
constexpr int kErrTooFewArgs = 230;
constexpr int kErrExpectedBase = 231;
constexpr int kErrExpectedOperand = 274;
constexpr int kErrRangeRhs = 275;
constexpr int kErrTokenOverflow = 280;
constexpr int kErrUndefinedName = 281;
constexpr int kErrUnrepresentable = 282;
constexpr int kMaxArgs = 100;
// Every nesting level recurses; a formula can hold no more items than this
// anyway, and the bound keeps a long run of "(" from exhausting the stack.
constexpr int kMaxNesting = kGXMaxItems;

// The position is that of the offending token or, through Fail, of the last token consumed.
struct ParseError {
  int number;
  int position;
};

// Items refer to one another by index and not by pointer, because items_ may reallocate whenever
// an item is added. Hold a reference into it only across code that adds none.
class GX_PARSER {
 public:
  // Null text counts as empty. Error tokens are kept in the list and raised when the parser
  // reaches them, so an earlier syntax error is reported first.
  GX_PARSER(int sheet, const char* text) : sheet_(sheet) {
    GXScanSetInput(text ? text : "");
    for (;;) {
      tokens_.push_back(GXScan());
      if (tokens_.back().kind == GX_TK_END) break;
    }
  }

  void Parse(GX_CODE& code) {
    const GX_TOKEN& first = Peek();
    // An EQ token in front is reported as a missing operand at position 1 instead of a missing
    // ASSIGN.
    if (first.kind == GX_TK_EQ) throw ParseError{kErrExpectedOperand, 1};
    Expect(GX_TK_ASSIGN);
    code.root = static_cast<int16_t>(Expression());
    // The optional parts have a fixed order: constraint, dependency list, comment. One out of turn
    // fails at the END check below.
    if (Peek().kind == GX_TK_SEMICOLON) {
      Next();
      code.constraintRoot = static_cast<int16_t>(Expression());
    }
    if (Peek().kind == GX_TK_BACKSLASH) {
      Next();
      code.depList = static_cast<int16_t>(DependencyList());
    }
    if (Peek().kind == GX_TK_COMMENT) {
      code.hasComment = true;
      code.comment = Next().text;
    }
    Expect(GX_TK_END);
    // Handed over after the whole text has been accepted; the indexes stored in code stay valid
    // because moving the vector keeps the order.
    code.items = std::move(items_);
  }

 private:
  const GX_TOKEN& Peek(int ahead = 0) const {
    // The last token is END, so looking past the end yields END again.
    size_t i = std::min(pos_ + ahead, tokens_.size() - 1);
    return tokens_[i];
  }

  // The returned reference stays valid after the step, since tokens_ no longer changes once the
  // constructor is done. END is not stepped over.
  const GX_TOKEN& Next() {
    const GX_TOKEN& t = Peek();
    if (t.kind == GX_TK_ERROR) throw ParseError{t.value, t.position};
    lastPos_ = t.position;
    if (pos_ < tokens_.size() - 1) ++pos_;
    return t;
  }

  void Expect(int kind) {
    const GX_TOKEN& t = Peek();
    if (t.kind == GX_TK_ERROR) throw ParseError{t.value, t.position};
    // The error number encodes the token that was wanted: a missing token of kind 4 is reported as
    // 231 + 4 = 235.
    if (t.kind != kind) throw ParseError{kErrExpectedBase + kind, t.position};
    Next();
  }

  [[noreturn]] void Fail(int number) { throw ParseError{number, lastPos_}; }

  int NewItem(uint8_t kind) {
    // Bounds the array, whose indexes are kept in 16-bit fields.
    if (items_.size() >= static_cast<size_t>(kGXMaxItems)) Fail(kErrTokenOverflow);
    items_.emplace_back();
    items_.back().kind = kind;
    return static_cast<int>(items_.size()) - 1;
  }

  int NewOperator(int op) {
    int i = NewItem(GX_ITEM_OPERATOR);
    items_[i].op = op;
    return i;
  }

  // The operator item is created before its right operand: =A1+B1 gives items 0 (A1), 1 (operator,
  // left 0, right 2) and 2 (B1). The item is looked up again after the operand is parsed, as the
  // vector may have moved.
  int Binary(int left, int op, int (GX_PARSER::*next)()) {
    int item = NewOperator(op);
    int right = (this->*next)();
    items_[item].left = static_cast<int16_t>(left);
    items_[item].right = static_cast<int16_t>(right);
    return item;
  }

  int Expression() {
    // The destructor lowers the depth when a ParseError unwinds too.
    struct Nesting {
      int& depth;
      explicit Nesting(int& d) : depth(d) { ++depth; }
      ~Nesting() { --depth; }
    } nesting(depth_);
    if (depth_ > kMaxNesting) Fail(kErrTokenOverflow);
    int cond = LogicalOr();
    if (Peek().kind != GX_TK_QUESTION) return cond;
    Next();
    // Both branches are full expressions, so conditionals group to the right: 0?1:0?2:3 reads as
    // 0?1:(0?2:3).
    int whenTrue = Expression();
    Expect(GX_TK_COLON);
    int whenFalse = Expression();
    int op = NewOperator(GX_OP_COND);
    // An operator has room for two links, so the branches go into an extension item. For =A1?2:3
    // the operator is item 3 with left 0 and right 4, and item 4 has left 1, right 2 and back 3.
    int ext = NewItem(GX_ITEM_EXTENSION);
    items_[op].left = static_cast<int16_t>(cond);
    items_[op].right = static_cast<int16_t>(ext);
    items_[ext].left = static_cast<int16_t>(whenTrue);
    items_[ext].right = static_cast<int16_t>(whenFalse);
    items_[ext].back = static_cast<int16_t>(op);
    return op;
  }

  // From here to Multiplicative, each method handles one level and takes its operands from the
  // next tighter one. A new level must be linked in twice: in the first call and in the argument
  // to Binary. The loops group to the left, so 10-4-3 is (10-4)-3 = 3.
  int LogicalOr() {
    int left = LogicalAnd();
    while (Peek().kind == GX_TK_OR) {
      Next();
      left = Binary(left, GX_OP_OR, &GX_PARSER::LogicalAnd);
    }
    return left;
  }

  int LogicalAnd() {
    int left = BitOr();
    while (Peek().kind == GX_TK_AND) {
      Next();
      left = Binary(left, GX_OP_AND, &GX_PARSER::BitOr);
    }
    return left;
  }

  int BitOr() {
    int left = BitXor();
    while (Peek().kind == GX_TK_BAR) {
      Next();
      left = Binary(left, GX_OP_BITOR, &GX_PARSER::BitXor);
    }
    return left;
  }

  int BitXor() {
    int left = Concat();
    while (Peek().kind == GX_TK_CARET) {
      Next();
      left = Binary(left, GX_OP_BITXOR, &GX_PARSER::Concat);
    }
    return left;
  }

  // Joining text binds more loosely than comparing: "a"&1=2 is "a"&(1=2).
  int Concat() {
    int left = Equality();
    while (Peek().kind == GX_TK_AMP) {
      Next();
      left = Binary(left, GX_OP_CAT, &GX_PARSER::Equality);
    }
    return left;
  }

  int Equality() {
    int left = Comparison();
    for (;;) {
      int k = Peek().kind;
      // Inside an expression both tokens mean equality; the ASSIGN that opens the formula was
      // consumed by Parse.
      int op = k == GX_TK_ASSIGN || k == GX_TK_EQ ? GX_OP_EQ : k == GX_TK_NE ? GX_OP_NE : -1;
      if (op < 0) return left;
      Next();
      left = Binary(left, op, &GX_PARSER::Comparison);
    }
  }

  int Comparison() {
    int left = Shift();
    for (;;) {
      int k = Peek().kind;
      int op = k == GX_TK_LT ? GX_OP_LT : k == GX_TK_GT ? GX_OP_GT : k == GX_TK_LE ? GX_OP_LE : k == GX_TK_GE ? GX_OP_GE : -1;
      if (op < 0) return left;
      Next();
      left = Binary(left, op, &GX_PARSER::Shift);
    }
  }

  int Shift() {
    int left = Additive();
    for (;;) {
      int k = Peek().kind;
      int op = k == GX_TK_SHL ? GX_OP_SHL : k == GX_TK_SHR ? GX_OP_SHR : -1;
      if (op < 0) return left;
      Next();
      left = Binary(left, op, &GX_PARSER::Additive);
    }
  }

  int Additive() {
    int left = Multiplicative();
    for (;;) {
      int k = Peek().kind;
      int op = k == GX_TK_PLUS ? GX_OP_ADD : k == GX_TK_MINUS ? GX_OP_SUB : -1;
      if (op < 0) return left;
      Next();
      left = Binary(left, op, &GX_PARSER::Multiplicative);
    }
  }

  int Multiplicative() {
    int left = Unary();
    for (;;) {
      int k = Peek().kind;
      // A percent token that reaches this point is followed by an operand, because Postfix has
      // taken the others.
      int op = k == GX_TK_STAR ? GX_OP_MUL : k == GX_TK_SLASH ? GX_OP_DIV : k == GX_TK_PERCENT ? GX_OP_MOD : -1;
      if (op < 0) return left;
      Next();
      left = Binary(left, op, &GX_PARSER::Unary);
    }
  }

  int Unary() {
    int k = Peek().kind;
    int op = k == GX_TK_PLUS    ? GX_OP_PLUS
             : k == GX_TK_MINUS ? GX_OP_NEG
             : k == GX_TK_NOT   ? GX_OP_NOT
             : k == GX_TK_TILDE ? GX_OP_BITNOT
                                : -1;
    if (op < 0) return Power();
    Next();
    int item = NewOperator(op);
    // The operand is a whole power, so minus 2 to the power 2 is -(2 to the power 2) = -4. A
    // second sign directly after the first is a missing operand.
    int operand = Power();
    items_[item].right = static_cast<int16_t>(operand);
    return item;
  }

  int Power() {
    int left = Postfix();
    // Powers group to the left: 2 to the 3 to the 2 is 8 squared, 64, and not 512. Caret is a
    // different token and means exclusive or.
    while (Peek().kind == GX_TK_POWER) {
      Next();
      left = Binary(left, GX_OP_POW, &GX_PARSER::Postfix);
    }
    return left;
  }

  // Must match the operand cases of Primary. Signs are left out on purpose of the percent test in
  // Postfix.
  static bool StartsOperand(int kind) {
    switch (kind) {
      case GX_TK_HASH:
      case GX_TK_LPAREN:
      case GX_TK_CELLNAME:
      case GX_TK_NAME:
      case GX_TK_FUNCNAME:
      case GX_TK_STRING:
      case GX_TK_NUMBER:
      case GX_TK_HEXNUMBER:
      case GX_TK_ERRLIT:
        return true;
      default:
        return false;
    }
  }

  int Postfix() {
    int operand = Primary();
    // The token after the percent sign decides: 10%3 is a remainder, while 10%+3 is ten percent
    // plus 3, because a plus does not start an operand.
    if (Peek().kind == GX_TK_PERCENT && !StartsOperand(Peek(1).kind)) {
      Next();
      int item = NewOperator(GX_OP_PERCENT);
      items_[item].right = static_cast<int16_t>(operand);
      return item;
    }
    return operand;
  }

  int Primary() {
    const GX_TOKEN& t = Peek();
    switch (t.kind) {
      case GX_TK_HASH: {
        Next();
        int item = NewItem(GX_ITEM_RELATIVE);
        if (Peek().kind == GX_TK_LBRACE) {
          Next();
          int col = Expression();
          // The offset fields hold the indexes of the offset expressions, not their values. The
          // column comes first and the row may be absent.
          items_[item].colOffset = static_cast<int16_t>(col);
          if (Peek().kind == GX_TK_COMMA) {
            Next();
            int row = Expression();
            items_[item].rowOffset = static_cast<int16_t>(row);
          }
          Expect(GX_TK_RBRACE);
        }
        return item;
      }
      case GX_TK_LPAREN: {
        Next();
        int item = Expression();
        Expect(GX_TK_RPAREN);
        // Parentheses get no item of their own, just this mark on the root of what they enclose.
        items_[item].flags |= kGXItemParen;
        return item;
      }
      case GX_TK_CELLNAME:
        return RangeContinuation(CellItem());
      case GX_TK_NAME:
        return RangeContinuation(NameOrCall());
      case GX_TK_FUNCNAME:
        return RangeContinuation(AtFunction(false));
      case GX_TK_STRING: {
        std::string text = Next().text;
        int item = NewItem(GX_ITEM_STRING);
        items_[item].text = GXUnescapeText(text);
        return item;
      }
      case GX_TK_NUMBER: {
        std::string text = Next().text;
        int item = NewItem(GX_ITEM_NUMBER);
        items_[item].number = strtod(text.c_str(), nullptr);
        // Too large for a double: its text could not be written back.
        if (!std::isfinite(items_[item].number)) Fail(kErrUnrepresentable);
        return item;
      }
      case GX_TK_HEXNUMBER: {
        std::string text = Next().text;
        // Unsigned arithmetic wraps, so the low 32 bits remain, and these are then read as signed:
        // 1F gives 1*16+15 = 31, and FFFFFFFF gives -1.
        uint32_t value = 0;
        for (char c : text) value = value * 16 + static_cast<uint32_t>(isdigit(static_cast<unsigned char>(c)) ? c - '0' : (toupper(c) - 'A' + 10));
        int item = NewItem(GX_ITEM_NUMBER);
        items_[item].number = static_cast<double>(static_cast<int32_t>(value));
        items_[item].flags |= kGXItemHex;
        return item;
      }
      case GX_TK_ERRLIT:
        Next();
        return NewOperator(GX_OP_ERROR);
      case GX_TK_ERROR:
        throw ParseError{t.value, t.position};
      default:
        throw ParseError{kErrExpectedOperand, t.position};
    }
  }

  int CellItem() {
    std::string text = Next().text;
    int item = NewItem(GX_ITEM_CELL);
    GX_REF ref;
    // The scanner may accept a cell name whose reference does not parse; that is an error here.
    if (!GXParseRef(text.c_str(), ref)) Fail(kErrRefRange);
    items_[item].ref = ref;
    return item;
  }

  // A name: a call when "(" follows, else a range name resolved now.
  int NameOrCall() {
    std::string text = Next().text;
    // Created before the arguments are parsed, so a function item precedes its arguments in the
    // array.
    int item = NewItem(GX_ITEM_NAME);
    items_[item].text = text;
    if (Peek().kind == GX_TK_LPAREN) {
      Next();
      return Call(item, true);
    }
    return ResolveName(item);
  }

  int ResolveName(int item) {
    GX_REF ref;
    GX_NAME* name = GXFindName(sheet_, items_[item].text.c_str(), &ref);
    if (!name) {
      items_[item].kind = GX_ITEM_NAMED_RANGE;
      items_[item].name = nullptr;
      Fail(kErrUndefinedName);
    }
    // The item keeps the record itself, so redefining the name later reaches this formula without
    // a new compile. The spelling is dropped, as the record has it.
    items_[item].kind = ref.IsOneCell() ? GX_ITEM_NAMED_CELL : GX_ITEM_NAMED_RANGE;
    items_[item].name = name;
    items_[item].text.clear();
    return item;
  }

  int AtFunction(bool parensRequired) {
    std::string text = Next().text;
    int item = NewItem(GX_ITEM_NAME);
    items_[item].text = text;
    if (Peek().kind == GX_TK_LPAREN) {
      Next();
      return Call(item, true);
    }
    // This throws, since the next token is known not to be "(". As the right end of a range a
    // function needs its parentheses; elsewhere it may stand without them, as a call with no
    // arguments.
    if (parensRequired) Expect(GX_TK_LPAREN);
    return Call(item, false);
  }

  // Arguments up to ")" (when open), then the function item.
  int Call(int nameItem, bool open) {
    std::vector<int> args;
    // An unknown name or function among the arguments is held back until the call itself has been
    // looked up. If the outer function is unknown as well, its error 227 is reported in place of
    // the inner 281.
    int pending = 0, pendingPos = 0;
    if (open) {
      try {
        if (Peek().kind != GX_TK_RPAREN) {
          args.push_back(Expression());
          while (Peek().kind == GX_TK_COMMA) {
            Next();
            args.push_back(Expression());
          }
        }
        Expect(GX_TK_RPAREN);
      } catch (const ParseError& e) {
        // Other errors mean broken syntax and pass on at once.
        if (e.number != kErrUndefinedName && e.number != kErrUndefinedFunction) throw;
        pending = e.number;
        pendingPos = e.position;
      }
    }
    BuildCall(nameItem, args, pending != 0);
    if (pending) throw ParseError{pending, pendingPos};
    return nameItem;
  }

  void BuildCall(int item, const std::vector<int>& args, bool argumentsFailed) {
    std::string upper = items_[item].text;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    const GX_FUNCTION_DESC* desc = GXLookupFunction(upper.c_str());
    // The ARG items, linked in source order.
    int previous = item;
    // For a call F(1,2) the items are 0 (F), 1 and 2 (the numbers), 3 and 4 (ARG). F's right is 3
    // and the right of 3 is 4; each ARG has its expression in left and its predecessor in back,
    // with F as the first one's.
    std::vector<int> argItems;
    for (int expr : args) {
      int a = NewItem(GX_ITEM_ARG);
      items_[a].left = static_cast<int16_t>(expr);
      items_[a].back = static_cast<int16_t>(previous);
      if (previous == item)
        items_[item].right = static_cast<int16_t>(a);
      else
        items_[previous].right = static_cast<int16_t>(a);
      previous = a;
      argItems.push_back(a);
    }
    items_[item].kind = GX_ITEM_FUNCTION;
    items_[item].function = desc;
    if (!desc) Fail(kErrUndefinedFunction);
    items_[item].text = desc->name;
    // The argument list is incomplete after an error, so checking its length would report the
    // wrong thing; Call throws the held error next.
    if (argumentsFailed) return;
    CheckArguments(*desc, argItems);
    // For this function the second argument's root item is marked as no dependency; the items
    // below that root are not touched.
    if (upper == "XVALUE" && argItems.size() >= 2) {
      int expr = items_[argItems[1]].left;
      if (expr >= 0) items_[expr].flags |= kGXItemNotDependency;
    }
  }

  // Gives each argument the type and flags of its parameter, then checks the count. A skipped
  // parameter consumes nothing, and a repeating one needs at least one argument.
  void CheckArguments(const GX_FUNCTION_DESC& desc, const std::vector<int>& argItems) {
    int n = static_cast<int>(argItems.size());
    if (n > kMaxArgs) Fail(kErrTooManyArgs);
    auto give = [&](int arg, const GX_PARAM_DESC& param) {
      items_[argItems[arg]].paramType = param.type;
      if (param.flags & kGXParamUnevaluated) items_[argItems[arg]].flags |= kGXItemUnevaluated;
    };
    auto kindOf = [](const GX_PARAM_DESC& s) { return s.flags & (3u << 1); };
    const auto& specs = desc.params;
    int ai = 0, consuming = 0, needed = 0;
    bool repeating = false;
    for (const auto& s : specs) {
      uint32_t k = kindOf(s);
      if (k != kGXParamSkipped) ++consuming;
      if (k == kGXParamRequired || k == kGXParamRepeating) ++needed;
    }
    for (size_t si = 0; si < specs.size(); ++si) {
      uint32_t k = kindOf(specs[si]);
      if (k == kGXParamSkipped) continue;
      if (k == kGXParamRepeating) {
        repeating = true;
        int trailing = 0;
        for (size_t t = si + 1; t < specs.size(); ++t)
          if (kindOf(specs[t]) != kGXParamSkipped) ++trailing;
        // A repeating parameter leaves one argument for each later parameter that takes one. With
        // required, repeating, required and 5 arguments, trailing is 1 and end is 4, so arguments
        // 1 to 3 repeat and argument 4 goes to the last. The maximum keeps end from falling behind
        // ai when there are too few.
        int end = std::max(ai, n - trailing);
        for (; ai < end; ++ai) give(ai, specs[si]);
        continue;
      }
      if (ai < n) give(ai++, specs[si]);
    }
    if (n < needed) Fail(kErrTooFewArgs);
    if (n > consuming && !repeating) Fail(kErrTooManyArgs);
  }

  // Joins the operand just parsed to a second one after a range token. Two plain cells fold into a
  // single RANGE item; a name or a call on either side makes a range operator over both.
  int RangeContinuation(int first) {
    int k = Peek().kind;
    if (k != GX_TK_COLON && k != GX_TK_DOTDOT && k != GX_TK_DOT) return first;
    Next();
    int second;
    switch (Peek().kind) {
      case GX_TK_CELLNAME:
        second = CellItem();
        break;
      case GX_TK_NAME:
        second = NameOrCall();
        break;
      case GX_TK_FUNCNAME:
        second = AtFunction(true);
        break;
      default:
        throw ParseError{kErrRangeRhs, Peek().position};
    }
    if (items_[first].kind == GX_ITEM_CELL && items_[second].kind == GX_ITEM_CELL) {
      // Folding removes the last item, so the second cell has to be exactly that one, or the
      // indexes would no longer fit.
      if (second != static_cast<int>(items_.size()) - 1) Fail(kErrFreeingNode);
      GX_ITEM& a = items_[first];
      const GX_REF& b = items_[second].ref;
      a.kind = GX_ITEM_RANGE;
      a.ref.Set(GX_REF::kOneCell, false);
      // The second cell's first corner becomes the range's second corner, absolute marks included.
      // b refers to the item removed below, so everything must be read from it before pop_back.
      a.ref.SetRow2(b.Row1());
      a.ref.SetCol2(b.Col1());
      a.ref.Set(GX_REF::kAbsRow2, b.Has(GX_REF::kAbsRow1));
      a.ref.Set(GX_REF::kAbsCol2, b.Has(GX_REF::kAbsCol1));
      GXRefNormalize(a.ref);
      items_.pop_back();
      return first;
    }
    int op = NewOperator(GX_OP_RANGE);
    items_[op].left = static_cast<int16_t>(first);
    items_[op].right = static_cast<int16_t>(second);
    return op;
  }

  // Takes a cell, a range between two cells or a range name. Calls are not accepted here, so a
  // name goes straight to ResolveName.
  int DependencyEntry() {
    if (Peek().kind == GX_TK_CELLNAME) {
      int first = CellItem();
      int k = Peek().kind;
      if (k == GX_TK_COLON || k == GX_TK_DOTDOT || k == GX_TK_DOT) {
        Next();
        if (Peek().kind != GX_TK_CELLNAME) {
          if (Peek().kind == GX_TK_ERROR) throw ParseError{Peek().value, Peek().position};
          throw ParseError{kErrExpectedBase + GX_TK_CELLNAME, Peek().position};
        }
        int second = CellItem();
        GX_ITEM& a = items_[first];
        const GX_REF b = items_[second].ref;
        a.kind = GX_ITEM_RANGE;
        a.ref.Set(GX_REF::kOneCell, false);
        a.ref.SetRow2(b.Row1());
        a.ref.SetCol2(b.Col1());
        a.ref.Set(GX_REF::kAbsRow2, b.Has(GX_REF::kAbsRow1));
        a.ref.Set(GX_REF::kAbsCol2, b.Has(GX_REF::kAbsCol1));
        GXRefNormalize(a.ref);
        items_.pop_back();
      }
      return first;
    }
    std::string text = Next().text;
    int item = NewItem(GX_ITEM_NAME);
    items_[item].text = text;
    return ResolveName(item);
  }

  // Entries are chained through right and the head's index is returned: for A1,B1 the item of A1
  // points to that of B1. With no entry after the backslash the result is -1.
  int DependencyList() {
    int k = Peek().kind;
    if (k != GX_TK_CELLNAME && k != GX_TK_NAME) return -1;
    int head = DependencyEntry();
    int last = head;
    while (Peek().kind == GX_TK_COMMA) {
      Next();
      k = Peek().kind;
      if (k != GX_TK_CELLNAME && k != GX_TK_NAME) throw ParseError{kErrExpectedBase + GX_TK_CELLNAME + 1, Peek().position};
      int entry = DependencyEntry();
      items_[last].right = static_cast<int16_t>(entry);
      last = entry;
    }
    return head;
  }

  int sheet_;
  std::vector<GX_TOKEN> tokens_;
  size_t pos_ = 0;
  // Position of the last token consumed, which Fail reports; errors about the token still ahead
  // give its own position instead.
  int lastPos_ = 0;
  int depth_ = 0;
  std::vector<GX_ITEM> items_;
};

}  // namespace

// On failure the result is 0 and code is left empty, without the items parsed so far.
int GXCompile(int sheet, const char* text, GX_CODE* code) {
  GX_ENGINE_STATE* state = GXEngineState();
  *code = GX_CODE{};
  try {
    GX_PARSER parser(sheet, text);
    parser.Parse(*code);
  } catch (const ParseError& e) {
    *code = GX_CODE{};
    state->errorFlag = 1;
    state->errorCode = e.number;
    state->errorPos = e.position;
    return 0;
  }
  // Success clears just the flag. The error number and position keep their old values, so they
  // have meaning only while the flag is set.
  state->errorFlag = 0;
  return 1;
}
