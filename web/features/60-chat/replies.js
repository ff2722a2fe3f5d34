// The chat helper's thinking, free of the page: the correction rules and the choice of the
// answer to one message. The answer is markup; every typed text in it goes through the escape
// function it is given.

// Past tense to base form, and to past participle.
export const BASE = {
  went: 'go', came: 'come', saw: 'see', ate: 'eat', took: 'take', gave: 'give', wrote: 'write',
  spoke: 'speak', bought: 'buy', told: 'tell', got: 'get', did: 'do',
};
export const PP = {
  went: 'gone', came: 'come', ate: 'eaten', saw: 'seen', did: 'done', took: 'taken', gave: 'given',
  wrote: 'written', spoke: 'spoken',
};

// An apostrophe as typed: straight, or the curly one phone keyboards put in.
const APOS = "['\u2019]";
// Before "he/she/it have" one of these makes "have" right: "Does she have a pen?"
const AUX = '(?:do|does|did|can|could|will|would|shall|should|may|might|must)(?:n' + APOS + 't)?' +
  '|can' + APOS + 't|won' + APOS + 't|shan' + APOS + 't|cannot';
// What one has in the sense of doing or going through, not owning: "I am having a good time".
const DOING = 'bath|shower|wash|meal|lunch|dinner|breakfast|snack|drink|tea|coffee|party|meeting' +
  '|class|lesson|chat|talk|conversation|discussion|time|day|night|week|holiday|break|rest|look|try' +
  '|baby|fight|argument|dream|laugh|game|problem|trouble|difficulty|difficulties';

function wordRx(src) { return new RegExp('\\b' + src + '\\b', 'gi'); }

// The correction rules, applied in this order: pattern (whole words, any letter case),
// replacement, note.
export const RULES = [
  [wordRx('(he|she|it) (?:don' + APOS + 't|dont)'), "$1 doesn't", "Use doesn't with he, she and it."],
  [wordRx('(he|she|it) do not'), '$1 does not', 'Use does not with he, she and it.'],
  [new RegExp('(?<!\\b(?:' + AUX + ') )\\b(he|she|it) have\\b', 'gi'), '$1 has', 'Use has with he, she and it.'],
  [wordRx('discuss about'), 'discuss', 'We discuss something. No about after discuss.'],
  [wordRx('can you borrow me'), 'can you lend me', 'You borrow FROM someone. You lend TO someone.'],
  [wordRx('today morning'), 'this morning', 'Say this morning, this evening, tonight.'],
  [wordRx('today evening'), 'this evening', 'Say this morning, this evening, tonight.'],
  [wordRx('today night'), 'tonight', 'Say tonight.'],
  [wordRx('yesterday night'), 'last night', 'Say last night.'],
  [wordRx('(didn' + APOS + 't|did not) (went|came|saw|ate|took|gave|wrote|spoke|bought|told|got|did)'),
    (match, did, verb) => did + ' ' + BASE[verb.toLowerCase()], "After did or didn't, use the base verb."],
  [wordRx('one of my (friend|brother|sister|teacher|cousin|colleague)'), 'one of my $1s',
    'After one of my, use a plural noun.'],
  [wordRx('revert back'), 'reply', 'Revert back is not used this way. Say reply or get back to you.'],
  [wordRx('kindly revert'), 'please reply', 'Say please reply or please get back to me.'],
  [new RegExp('\\bi am having (a|an|two|three|many|some)\\b(?! (?:\\w+ )?(?:' + DOING + ')s?\\b)', 'gi'),
    'I have $1', 'For things you own, use I have, not I am having.'],
  [wordRx('(i|we|they|you) is'), (match, pronoun) => pronoun + (pronoun.toLowerCase() === 'i' ? ' am' : ' are'),
    'Use am with I, and are with you, we and they.'],
  [wordRx('i am agree'), 'I agree', 'Agree is a verb. Say I agree.'],
  [wordRx('more better'), 'better', 'Better already means more good.'],
  [wordRx('cousin (?:brother|sister)'), 'cousin', 'In English, just say cousin.'],
  [wordRx('what is your good name'), 'what is your name', 'Say what is your name or may I have your name.'],
  [wordRx('explain me'), 'explain to me', 'Say explain to me or explain it to me.'],
  [wordRx('married with'), 'married to', 'You are married to someone.'],
  [wordRx('peoples'), 'people', 'People is already plural.'],
  [wordRx('my self'), 'myself', 'Myself is one word.'],
  [wordRx('i am (\\w*[a-z]ing) since'), 'I have been $1 since', 'With since, use the present perfect continuous.'],
  [wordRx('do the needful'), 'do what is needed', 'Say please do what is needed or please take care of it.'],
  [wordRx('i have (went|came|ate|saw|did|took|gave|wrote|spoke)'), (match, verb) => 'I have ' + PP[verb.toLowerCase()],
    'After have, use the past participle.'],
  [wordRx('where you are going'), 'where are you going', 'In questions, put are before you.'],
  [wordRx('same to same'), 'exactly the same', 'Say exactly the same.'],
  [wordRx('prepone'), 'bring forward', 'Say bring the meeting forward.'],
];

// A sentence that opens like this is a question. Do, does and did only ask when a subject
// pronoun follows: "Do you like tea?" but "Do your homework."
const QUESTION = /^(?:(?:what|where|when|why|how|who|can|could|is|are|will|would)\b|(?:do|does|did)\s+(?:i|you|he|she|it|we|they)\b)/i;

// The corrected sentence and the notes of the rules that fired, in rule order.
export function correct(s) {
  let out = String(s);
  const notes = [];
  RULES.forEach(([pattern, replacement, note]) => {
    if (out.search(pattern) < 0) return;
    out = out.replace(pattern, replacement);
    notes.push(note);
  });
  out = out.replace(/\bi\b/g, 'I');
  if (out) out = out[0].toUpperCase() + out.slice(1);
  out = out.trim();
  if (out && !/[.!?]$/.test(out)) out += QUESTION.test(out) ? '?' : '.';
  return { out: out, notes: notes };
}

const GREETING = /^(?:hi|hello|hey|good morning|good afternoon|good evening|ayubowan|ආයුබෝවන්)(?![\p{L}\p{M}\p{N}_])/u;
const THANKS = /^(?:thanks|thank you|thx|ස්තූතියි)/;

// English keywords as whole words, each also with a plural "s"; Sinhala keywords anywhere.
function asks(english, sinhala) {
  const pattern = new RegExp('\\b(?:' + english.join('|') + ')s?\\b');
  return low => pattern.test(low) || sinhala.some(word => low.indexOf(word) >= 0);
}
const ASKS_FEES = asks(['fee', 'price', 'cost', 'how much'], ['ගාස්තු', 'මුදල']);
const ASKS_CLASS = asks(['timetable', 'when is', 'next class', 'class time', 'schedule'], ['කාලසටහන']);
const ASKS_BOOKS = asks(['book', 'pdf', 'download'], ['පොත']);
const ASKS_APPLY = asks(['apply', 'join', 'register', 'enrol', 'enroll'], ['අයදුම්']);

// A link that opens in a new window.
function newWindow(esc, href, text) {
  return '<a href="' + esc(href) + '" target="_blank" rel="noopener">' + text + '</a>';
}

// A Listen button that speaks the text.
export function listenBtn(esc, text) {
  return '<button type="button" class="copy" data-say="' + esc(text) + '"><span aria-hidden="true">▶</span> Listen</button>';
}

// The markup of the answer to one message, or '' when it gets none. What the page supplies:
// esc, the markup escape; feeHref, the school's click-to-chat address with the enquiry;
// tutorHref, the AI tutor's address; nextClass() and nextTip(), the markup of those replies
// (asked for only when the message gets that reply).
export function answer(raw, { esc, feeHref, tutorHref, nextClass, nextTip }) {
  const s = String(raw).trim();
  if (!s) return '';
  const low = s.toLowerCase();
  const words = low.split(' ').length;
  if (GREETING.test(low) && words < 4) {
    return 'Hello! Send me any English sentence and I will check it. Or tap a button below to learn a phrase.';
  }
  if (ASKS_FEES(low)) {
    return 'Class fees depend on the course and level. Message Dr. Orvend on ' + newWindow(esc, feeHref, 'WhatsApp') +
      ' and he will send the options.';
  }
  if (ASKS_CLASS(low)) return nextClass();
  if (ASKS_BOOKS(low)) return 'Free IELTS and PTE books are on the <a href="#books">Free books</a> shelf.';
  if (ASKS_APPLY(low)) return 'Great! Fill in the short <a href="#apply">application form</a> and send it on WhatsApp.';
  if (THANKS.test(low)) return "You're welcome! Keep practising every day. 10 minutes is enough.";
  if (/\bpte\b/.test(low) && words < 6) {
    return "PTE tip: in Read Aloud, keep a steady pace and don't stop to fix small mistakes. The computer scores fluency and pronunciation.";
  }
  if (/\bielts\b/.test(low) && words < 6) return nextTip();
  const fix = correct(s);
  if (!fix.notes.length) {
    if (s.split(/\s+/).length < 3) return "Send me a full sentence, for example: <em>He don't like tea.</em>";
    return 'Looks good to me: <ins>' + esc(fix.out) + '</ins><br>For a deeper check of style and tone, try the ' +
      newWindow(esc, tutorHref, 'full AI tutor') + '.';
  }
  return '<del>' + esc(s) + '</del><br><ins>' + esc(fix.out) + '</ins><br><small>' +
    fix.notes.map(esc).join(' ') + '</small> ' + listenBtn(esc, fix.out);
}
