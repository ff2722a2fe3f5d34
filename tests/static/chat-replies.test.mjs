// The chat helper's answers and corrections, one table: the message -> the reply it gets (the
// fixed replies, the links, a correction with its notes, or a sentence left as it is).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { answer, correct, RULES, BASE, PP } from '../../web/features/60-chat/replies.js';

const ESC = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };
const esc = s => String(s ?? '').replace(/[&<>"']/g, c => ESC[c]);
const FEE_HREF = 'https://wa.me/94771234567?text=Hello';
const TUTOR = 'https://tutor.example/';
const inputs = { esc, feeHref: FEE_HREF, tutorHref: TUTOR, nextClass: () => '@next', nextTip: () => '@tip' };

const GREET = 'Hello! Send me any English sentence and I will check it. Or tap a button below to learn a phrase.';
const FEES = `Class fees depend on the course and level. Message Dr. Orvend on <a href="${FEE_HREF}" target="_blank" rel="noopener">WhatsApp</a> and he will send the options.`;
const BOOKS = 'Free IELTS and PTE books are on the <a href="#books">Free books</a> shelf.';
const APPLY = 'Great! Fill in the short <a href="#apply">application form</a> and send it on WhatsApp.';
const THANKS = "You're welcome! Keep practising every day. 10 minutes is enough.";
const PTE = "PTE tip: in Read Aloud, keep a steady pace and don't stop to fix small mistakes. The computer scores fluency and pronunciation.";
const SHORT = "Send me a full sentence, for example: <em>He don't like tea.</em>";

// A sentence left as it is (corrected only in its capitals and final mark).
const ok = out => ({ out, notes: [] });
// A correction: the corrected sentence and the notes of the rules that fired, in rule order.
const fix = (out, ...notes) => ({ out, notes });

const N = {
  doesnt: "Use doesn't with he, she and it.",
  doesNot: 'Use does not with he, she and it.',
  has: 'Use has with he, she and it.',
  morning: 'Say this morning, this evening, tonight.',
  lastNight: 'Say last night.',
  did: "After did or didn't, use the base verb.",
  pp: 'After have, use the past participle.',
  be: 'Use am with I, and are with you, we and they.',
};

// [message, the reply: a fixed markup text, or the correction's result]
const TALK = [
  // greetings: at the start, as a word of its own, in fewer than four words
  ['hello', GREET],
  ['hi teacher', GREET],
  ['Good morning!', GREET],
  ['  hey  ', GREET],
  ['ආයුබෝවන්', GREET],
  ['ආයුබෝවන් ගුරුතුමා', GREET],
  ['hello how are you', ok('Hello how are you.')],
  ['history is fun', ok('History is fun.')],
  ['hiking is fun', ok('Hiking is fun.')],
  // the rows in order: books before thanks, fees anywhere, Sinhala keywords inside words
  ['thank you for the books', BOOKS],
  ['how much is it', FEES],
  ['What are the fees?', FEES],
  ['පන්ති ගාස්තු කීයද?', FEES],
  ['මුදල කීයද', FEES],
  ['Can I download the PDF', BOOKS],
  ['මට පොතක් ඕනේ', BOOKS],
  ['I want to register', APPLY],
  ['Can I enroll today', APPLY],
  ['අයදුම් කරන්නේ කොහොමද', APPLY],
  ['When is the next class?', '@next'],
  ['class time please', '@next'],
  ['කාලසටහන', '@next'],
  ['thanks a lot', THANKS],
  ['thx', THANKS],
  ['ස්තූතියි', THANKS],
  ['pte', PTE],
  ['is pte hard for me', PTE],
  ['I will sit the PTE next year', ok('I will sit the PTE next year.')],
  // English keywords are whole words (a plural "s" allowed); "contains" looks inside words
  ['I feel tired', ok('I feel tired.')],
  ['I lost my notebook', ok('I lost my notebook.')],
  ['She is joining us', ok('She is joining us.')],
  ['This costs too much', FEES],
  // short messages
  ['ok', SHORT],
  ['yes please', SHORT],
  ['he dont', fix("He doesn't.", N.doesnt)],
  // the rules, each with its note
  ["he don't like tea", fix("He doesn't like tea.", N.doesnt)],
  ['He don’t eat meat', fix("He doesn't eat meat.", N.doesnt)],
  ['she do not eat meat', fix('She does not eat meat.', N.doesNot)],
  ['it have four legs', fix('It has four legs.', N.has)],
  ['We will discuss about the plan', fix('We will discuss the plan.', 'We discuss something. No about after discuss.')],
  ['can you borrow me your pen', fix('Can you lend me your pen?', 'You borrow FROM someone. You lend TO someone.')],
  ['I was busy today morning and today evening', fix('I was busy this morning and this evening.', N.morning, N.morning)],
  ['see you today night', fix('See you tonight.', 'Say tonight.')],
  ['i have went to kandy yesterday night', fix('I have gone to kandy last night.', N.lastNight, N.pp)],
  ["I didn't went to school", fix("I didn't go to school.", N.did)],
  ['She did not saw me', fix('She did not see me.', N.did)],
  ['He DID NOT TOLD me', fix('He DID NOT tell me.', N.did)],
  ['He is one of my friend', fix('He is one of my friends.', 'After one of my, use a plural noun.')],
  ['kindly revert back', fix('Kindly reply.', 'Revert back is not used this way. Say reply or get back to you.')],
  ['kindly revert soon', fix('Please reply soon.', 'Say please reply or please get back to me.')],
  ['I am having two cars', fix('I have two cars.', 'For things you own, use I have, not I am having.')],
  ['they is my friends', fix('They are my friends.', N.be)],
  ['i is happy today', fix('I am happy today.', N.be)],
  ['i am agree with you', fix('I agree with you.', 'Agree is a verb. Say I agree.')],
  ['this one is more better', fix('This one is better.', 'Better already means more good.')],
  ['my cousin brother lives in colombo', fix('My cousin lives in colombo.', 'In English, just say cousin.')],
  ['what is your good name', fix('What is your name?', 'Say what is your name or may I have your name.')],
  ['please explain me the answer', fix('Please explain to me the answer.', 'Say explain to me or explain it to me.')],
  ['she is married with a doctor', fix('She is married to a doctor.', 'You are married to someone.')],
  ['many peoples came', fix('Many people came.', 'People is already plural.')],
  ['I did it my self', fix('I did it myself.', 'Myself is one word.')],
  ['i am waiting since morning', fix('I have been waiting since morning.', 'With since, use the present perfect continuous.')],
  ['please do the needful', fix('Please do what is needed.', 'Say please do what is needed or please take care of it.')],
  ['i have ate rice', fix('I have eaten rice.', N.pp)],
  ['where you are going', fix('Where are you going?', 'In questions, put are before you.')],
  ['they are same to same', fix('They are exactly the same.', 'Say exactly the same.')],
  ['can we prepone the meeting', fix('Can we bring forward the meeting?', 'Say bring the meeting forward.')],
  // right as they stand: no "has" after an auxiliary, no "I have" for what one is doing,
  // whole words only
  ['Does she have a pen?', ok('Does she have a pen?')],
  ['can he have some water', ok('Can he have some water?')],
  ["Why doesn't he have a car", ok("Why doesn't he have a car?")],
  ['She won’t have time', ok('She won’t have time.')],
  ['I am having a great time', ok('I am having a great time.')],
  ['we are having a meeting today', ok('We are having a meeting today.')],
  ['The cheese dont melt', ok('The cheese dont melt.')],
  ['Pineapple peoplesoft is a product', ok('Pineapple peoplesoft is a product.')],
  // capitals and the final mark
  ['I like tea', ok('I like tea.')],
  ["i think i'm ready", ok("I think I'm ready.")],
  ['Do your homework', ok('Do your homework.')],
  ['do you like tea', ok('Do you like tea?')],
  ['Wow, it works!', ok('Wow, it works!')],
  ['is it raining now', ok('Is it raining now?')],
  // IELTS tips: the word alone asks, a six-word message is a sentence
  ['ielts', '@tip'],
  ['IELTS speaking tips please', '@tip'],
  ['I want to pass the IELTS', ok('I want to pass the IELTS.')],
  // typed markup is text in the struck sentence, the correction and Listen
  ['<img src=x onerror="window.hacked=1"> he don\'t "care"', fix('<img src=x onerror="window.hacked=1"> he doesn\'t "care".', N.doesnt)],
  ['<b>bold</b> & <u>friends</u> are here', ok('<b>bold</b> & <u>friends</u> are here.')],
  // nothing to answer
  ['', ''],
  ['   ', ''],
];

// The markup a correction result gets as a reply.
function expected(message, want) {
  if (typeof want === 'string') return want;
  const s = message.trim();
  if (!want.notes.length) {
    return `Looks good to me: <ins>${esc(want.out)}</ins><br>For a deeper check of style and tone, try the ` +
      `<a href="${TUTOR}" target="_blank" rel="noopener">full AI tutor</a>.`;
  }
  return `<del>${esc(s)}</del><br><ins>${esc(want.out)}</ins><br><small>${want.notes.map(esc).join(' ')}</small> ` +
    `<button type="button" class="copy" data-say="${esc(want.out)}"><span aria-hidden="true">▶</span> Listen</button>`;
}

test('every message gets its reply; corrections give the corrected sentence and the notes in rule order', () => {
  for (const [message, want] of TALK) {
    assert.equal(answer(message, inputs), expected(message, want), message);
    if (typeof want !== 'string') assert.deepEqual(correct(message.trim()), want, message);
  }
});

test('the next class and the tip are asked for only when the message gets them', () => {
  const asked = [];
  const counting = { ...inputs, nextClass: () => (asked.push('next'), '@next'), nextTip: () => (asked.push('tip'), '@tip') };
  for (const [message] of TALK) answer(message, counting);
  const count = kind => TALK.filter(([, want]) => want === '@' + kind).length;
  assert.deepEqual(asked.filter(k => k === 'next').length, count('next'));
  assert.deepEqual(asked.filter(k => k === 'tip').length, count('tip'));
});

test('29 rules; every verb the two tables name has its form; correct never throws on odd input', () => {
  assert.equal(RULES.length, 29);
  assert.equal(Object.keys(BASE).length, 12);
  assert.equal(Object.keys(PP).length, 9);
  for (const verb of Object.keys(BASE)) assert.match(correct(`I didn't ${verb} it`).out, new RegExp(`didn't ${BASE[verb]} it`));
  for (const verb of Object.keys(PP)) assert.equal(correct(`i have ${verb}`).out, `I have ${PP[verb]}.`);
  // Every pattern, run twice on the same text, finds the same (no global-flag state left over).
  assert.deepEqual(correct("he don't care"), correct("he don't care"));
  for (const odd of ['', ' ', '.', '?', 'i', '\u2019', 'x'.repeat(5000), null, 42]) assert.doesNotThrow(() => correct(odd), String(odd));
});
